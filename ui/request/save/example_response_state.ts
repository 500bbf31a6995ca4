// Decisions about the response of an example tab: its dirtiness, edits, and when the
// stored copy of the example replaces what is shown.

import { type DisplayResponse, exampleResponseBaseline, readResponse, serializeExampleResponse } from "../example_response";

export const defaultExampleResponse: DisplayResponse = {
  status: 200,
  statusText: "OK",
  ok: true,
  timeMs: 0,
  sizeBytes: 0,
  headers: {},
  body: "",
  contentType: "application/json",
};

const defaultBaseline = serializeExampleResponse(defaultExampleResponse);

export function isExampleResponseDirty(
  isExampleTab: boolean,
  shown: DisplayResponse | null | undefined,
  baselineExampleResponse: string | null | undefined,
): boolean {
  if (!isExampleTab || !shown) return false;
  return serializeExampleResponse(shown) !== (baselineExampleResponse ?? defaultBaseline);
}

const utf8 = new TextEncoder();

/** The shown response with an edit laid over it (or over the default when none is shown). */
export function applyExampleResponsePatch(shown: DisplayResponse | null | undefined, patch: Partial<DisplayResponse>): DisplayResponse {
  const next: DisplayResponse = { ...(shown ?? defaultExampleResponse), ...patch };
  if (patch.body !== undefined) next.sizeBytes = utf8.encode(patch.body).length;
  if (patch.status !== undefined) next.ok = patch.status >= 200 && patch.status <= 299;
  return next;
}

export type ExampleRecordPair = { response?: unknown; response_info?: unknown };

/**
 * The example's stored response when it should replace what the tab shows, else null:
 * not while the shown response has unsaved edits, not when the tab already shows it, and
 * not while what was just saved from this tab waits for the record to catch up.
 */
export function storedExampleResponseToShow(args: {
  record: ExampleRecordPair | null | undefined;
  stored: DisplayResponse | null | undefined;
  baselineExampleResponse: string | null | undefined;
  responseDirty: boolean;
}): DisplayResponse | null {
  const { record, stored, baselineExampleResponse, responseDirty } = args;
  if (!record) return null;
  const missing = (v: unknown) => v === undefined || v === null;
  if (missing(record.response) && missing(record.response_info)) return null;
  const fromRecord = readResponse(record.response, record.response_info);
  if (!fromRecord) return null;
  if (responseDirty) return null;
  const recordBaseline = exampleResponseBaseline(record.response, record.response_info);
  const storedBaseline = stored ? serializeExampleResponse(stored) : null;
  if (storedBaseline !== null && storedBaseline === recordBaseline) return null;
  if (baselineExampleResponse && storedBaseline === baselineExampleResponse && recordBaseline !== baselineExampleResponse) return null;
  return fromRecord;
}
