// The body of the example create and update calls.

import type { EditorRequest } from "./editor_request";
import { type DisplayResponse, toExampleResponse } from "./example_response";
import { type SavedBodyType, writeBody, writeBodyType } from "./stored_body";
import { writeKeyValueRows } from "./stored_rows";

/** Never carries authorisation; the callers add `name`. */
export interface ExamplePayload {
  method: string;
  url: string;
  params: string;
  body_type: SavedBodyType;
  body: string;
  headers: string;
  response?: string;
  response_info?: string;
}

export function toExamplePayload(request: EditorRequest, display?: DisplayResponse | null): ExamplePayload {
  const payload: ExamplePayload = {
    method: request.method,
    url: request.url,
    params: JSON.stringify(writeKeyValueRows(request.params ?? [])),
    body_type: writeBodyType(request.bodyType),
    body: writeBody(request),
    headers: JSON.stringify(writeKeyValueRows(request.headers ?? [])),
  };
  if (display) {
    const pair = toExampleResponse(display);
    payload.response = pair.response;
    payload.response_info = pair.response_info;
  }
  return payload;
}
