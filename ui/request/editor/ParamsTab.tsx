import type { EditorRequest } from "../editor_request";
import { syncUrlWithParams } from "../request_url";
import { KeyValueTable } from "./KeyValueTable";

type ParamsTabProps = { request: EditorRequest; inputHistoryKeyPrefix?: string; onChange(patch: Partial<EditorRequest>): void };

export function ParamsTab({ request, inputHistoryKeyPrefix, onChange }: ParamsTabProps) {
  return (
    <div className="flex flex-col gap-3 p-3">
      <p className="text-xs text-pm-muted">
        Query parameters appended to the request URL. Description is documentation only and is not sent with the request.
      </p>
      <KeyValueTable
        rows={request.params}
        keyPlaceholder="param"
        valuePlaceholder="value"
        inputHistoryKeyPrefix={inputHistoryKeyPrefix !== undefined ? inputHistoryKeyPrefix + ":params" : undefined}
        onChange={(params) => onChange({ params, url: syncUrlWithParams(request.url, params) })}
      />
    </div>
  );
}
