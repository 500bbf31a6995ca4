// The body of the example create and update calls.

import type { EditorRequest } from "./editor_request";
import { type DisplayResponse, toExampleResponse } from "./example_response";
import { type StoredRequestParts, toStoredRequestParts } from "./stored_request";

/** Never carries authorisation; the callers add `name`. */
export interface ExamplePayload extends StoredRequestParts {
  response?: string;
  response_info?: string;
}

export function toExamplePayload(request: EditorRequest, display?: DisplayResponse | null): ExamplePayload {
  const payload: ExamplePayload = toStoredRequestParts(request);
  if (display) {
    const pair = toExampleResponse(display);
    payload.response = pair.response;
    payload.response_info = pair.response_info;
  }
  return payload;
}
