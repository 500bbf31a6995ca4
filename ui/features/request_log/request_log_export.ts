// The exported file of the request log: the entries shown, each with its time in the zone.
import { saveJsonFile, type SaveJsonResult } from "../../shell/files/save_json_file";
import { formatLogTime } from "./log_time";
import type { RequestLogEntry } from "./request_log_commands";

export type RequestLogExport = {
  exportedAt: string;
  timeZone: string;
  count: number;
  logs: (RequestLogEntry & { timestampLocal: string })[];
};

export function buildRequestLogExport(entries: RequestLogEntry[], timeZone: string, now: Date): RequestLogExport {
  return {
    exportedAt: now.toISOString(),
    timeZone,
    count: entries.length,
    logs: entries.map((entry) => ({ ...entry, timestampLocal: formatLogTime(entry.timestampUtc, timeZone) })),
  };
}

/** Named after the UTC date, whatever the local day. */
export function requestLogExportName(now: Date): string {
  return `kobu-request-logs-${now.toISOString().slice(0, 10)}.json`;
}

export function exportRequestLogs(entries: RequestLogEntry[], timeZone: string): Promise<SaveJsonResult> {
  const now = new Date();
  return saveJsonFile(requestLogExportName(now), buildRequestLogExport(entries, timeZone, now));
}
