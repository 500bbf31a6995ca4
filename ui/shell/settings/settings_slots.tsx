// The request-log panel belongs to the request log's own screen; until it lands here its
// place below the time-zone box stays empty.
export const RequestLogsPanel: () => null = () => null;
