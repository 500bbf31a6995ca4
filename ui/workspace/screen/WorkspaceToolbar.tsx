// The bar above the tab strip: the workspace's name and its actions.
import { Button } from "@heroui/react";
import { BookOpen, Download, Plus, Variable } from "lucide-react";

export type WorkspaceToolbarProps = {
  workspaceName: string | null;
  hasWorkspace: boolean;
  isInvited: boolean;
  activeVariableCount: number;
  folderSelected: boolean;
  versionLabel?: React.ReactNode;
  onImport: () => void;
  onEnvironments: () => void;
  onGenerateDocs: () => void;
  onNewRequest: () => void;
};

export function WorkspaceToolbar(p: WorkspaceToolbarProps) {
  return (
    <div className="flex h-9 shrink-0 items-center gap-2 border-b border-pm-border bg-pm-bg px-3">
      <span className="min-w-0 flex-1 truncate text-[13px] font-medium text-pm-text">{p.workspaceName ?? ""}</span>
      {p.versionLabel}
      <Button size="sm" variant="light" isDisabled={!p.hasWorkspace} startContent={<Download size={14} />} onPress={p.onImport}>
        Import
      </Button>
      <Button
        size="sm"
        variant="light"
        data-tour="environments-btn"
        isDisabled={!p.hasWorkspace}
        startContent={<Variable size={14} />}
        endContent={
          p.activeVariableCount > 0 ? (
            <span aria-label={`${p.activeVariableCount} active variables`} className="flex h-4 min-w-4 items-center justify-center rounded-full bg-pm-orange px-1 text-[10px] font-bold text-white">
              {p.activeVariableCount}
            </span>
          ) : null
        }
        onPress={p.onEnvironments}
      >
        Environments
      </Button>
      <Button
        size="sm"
        variant="light"
        data-tour="export-docs-btn"
        isDisabled={!p.hasWorkspace || p.isInvited}
        startContent={<BookOpen size={14} />}
        onPress={p.onGenerateDocs}
      >
        Generate docs
      </Button>
      {p.folderSelected ? (
        <Button size="sm" color="primary" variant="flat" startContent={<Plus size={14} />} onPress={p.onNewRequest}>
          New request
        </Button>
      ) : null}
    </div>
  );
}
