import type { DisplayResponse } from "../example_response";
import type { EditorRequest } from "../editor_request";

type ResponseModelTabProps = { request: EditorRequest; response: DisplayResponse | null };

/** Where the Model tab's type generator is mounted, given a fresh identity per request. */
export function ResponseModelTab({ request }: ResponseModelTabProps) {
  return <div role="region" aria-label="Model" key={request.id} className="h-full" />;
}
