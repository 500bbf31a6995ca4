// The main area while a folder is selected and no tab of its project is shown.
import { Button } from "@heroui/react";
import { FolderOpen, FolderPlus, Plus } from "lucide-react";
import type { Folder } from "../../service/records";
import { methodClassName } from "../../request/editor_request";
import { folderCountLine, methodLabel } from "./overview_stats";

export type FolderOverviewProps = {
  folder: Folder;
  onAddRequest: () => void;
  onAddSubFolder: () => void;
  onOpenRequest: (requestId: number) => void;
};

export function FolderOverview({ folder, onAddRequest, onAddSubFolder, onOpenRequest }: FolderOverviewProps) {
  const requests = Array.isArray(folder.requests) ? folder.requests : [];
  return (
    <section aria-label="Folder overview" className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-6">
      <header className="flex items-center gap-4">
        <span className="flex h-12 w-12 items-center justify-center rounded-xl bg-pm-bg-3 text-pm-muted">
          <FolderOpen size={26} aria-hidden />
        </span>
        <div className="min-w-0 flex-1">
          <p className="text-xs uppercase tracking-wide text-pm-dim">Folder</p>
          <h1 className="truncate text-xl font-semibold text-pm-text">{folder.name}</h1>
          <p className="text-sm text-pm-muted">{folderCountLine(folder)}</p>
        </div>
        <Button size="sm" color="primary" startContent={<Plus size={14} />} onPress={onAddRequest}>
          Add request
        </Button>
        <Button size="sm" variant="flat" startContent={<FolderPlus size={14} />} onPress={onAddSubFolder}>
          Add sub-folder
        </Button>
      </header>
      {requests.length > 0 ? (
        <ul className="flex flex-col rounded-lg border border-pm-border bg-pm-panel p-2">
          {requests.map((request) => {
            const method = methodLabel(request.method);
            return (
              <li key={String(request.id)}>
                <button
                  type="button"
                  className="flex w-full items-center gap-3 rounded px-2 py-1.5 text-left text-[13px] hover:bg-pm-bg-3"
                  onClick={() => onOpenRequest(Number(request.id))}
                >
                  <span className={`w-12 shrink-0 text-[10px] font-bold ${methodClassName(method)}`}>{method}</span>
                  <span className="shrink-0 text-pm-text">{String(request.name ?? "")}</span>
                  <span className="min-w-0 flex-1 truncate font-mono text-xs text-pm-muted">{request.url}</span>
                </button>
              </li>
            );
          })}
        </ul>
      ) : null}
    </section>
  );
}
