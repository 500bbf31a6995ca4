import { ModelGeneratorTab } from "../code/ModelGeneratorTab";
import type { DisplayResponse } from "../example_response";
import type { EditorRequest } from "../editor_request";

type ResponseModelTabProps = { request: EditorRequest; response: DisplayResponse | null };

/** The Model tab: the type generator, given a fresh identity for every request. */
export function ResponseModelTab({ request, response }: ResponseModelTabProps) {
  return (
    <div className="h-full overflow-auto">
      <ModelGeneratorTab key={request.id} request={request} response={response} />
    </div>
  );
}
