import type { EditorRequest } from "../editor_request";
import { HeaderPresets } from "./HeaderPresets";
import { KeyValueTable } from "./KeyValueTable";

type HeadersTabProps = { request: EditorRequest; inputHistoryKeyPrefix?: string; onChange(patch: Partial<EditorRequest>): void };

export function HeadersTab({ request, inputHistoryKeyPrefix, onChange }: HeadersTabProps) {
  return (
    <div className="flex flex-col gap-3 p-3">
      <p className="text-xs text-pm-muted">
        Headers sent with the request. Description is documentation only and is not sent with the request.
      </p>
      <HeaderPresets headers={request.headers} onChange={onChange} />
      <KeyValueTable
        rows={request.headers}
        keyPlaceholder="Header"
        valuePlaceholder="Value"
        inputHistoryKeyPrefix={inputHistoryKeyPrefix !== undefined ? inputHistoryKeyPrefix + ":headers" : undefined}
        onChange={(headers) => onChange({ headers })}
      />
    </div>
  );
}
