import { Button } from "@heroui/react";
import { Check, Pencil, Trash2 } from "lucide-react";
import type { ListedWorkspace } from "../active_workspace_rules";
import type { WorkspaceTarget } from "./useWorkspaceSwitcher";
import { WorkspaceAvatar } from "./WorkspaceAvatar";
import { avatarTone, workspaceInitials } from "./workspace_switcher_rules";

type WorkspaceEntryProps = {
  workspace: ListedWorkspace;
  activeId: number | string | null;
  onChoose(id: number | string): void;
  onRename(target: WorkspaceTarget): void;
  onDelete(target: WorkspaceTarget): void;
};

/** One row of the switcher; own workspaces also offer rename and delete on hover. */
export function WorkspaceEntry({ workspace, activeId, onChoose, onRename, onDelete }: WorkspaceEntryProps) {
  const tone = avatarTone(workspace, activeId);
  const isActive = tone === "active";
  const target = { id: workspace.id, name: workspace.name };
  return (
    <li className="group relative flex items-center rounded-md hover:bg-pm-bg-3" data-active={isActive}>
      <button
        type="button"
        aria-current={isActive ? "true" : undefined}
        className="flex min-w-0 flex-1 items-center gap-2.5 rounded-md px-2 py-1.5 text-left outline-none focus-visible:ring-1 focus-visible:ring-pm-orange"
        onClick={() => onChoose(workspace.id)}
      >
        <WorkspaceAvatar initials={workspaceInitials(workspace.name)} tone={tone} size={28} />
        <span className="flex min-w-0 flex-1 flex-col">
          <span className="flex min-w-0 items-center gap-1.5">
            <span className="truncate text-[13px] font-medium text-pm-text">{workspace.name}</span>
            {workspace.isInvited ? (
              <span className="pm-ws-invited-badge shrink-0 rounded-full px-1.5 text-[9px] font-semibold uppercase">Invited</span>
            ) : null}
          </span>
          <span className="truncate text-[11px] text-pm-dim">{workspace.slug}</span>
        </span>
        {isActive ? <Check size={14} className="shrink-0 text-pm-orange" aria-label="Active workspace" /> : null}
      </button>
      {workspace.isInvited ? null : (
        <span className="flex shrink-0 items-center gap-0.5 pr-1 opacity-0 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100">
          <Button
            isIconOnly
            size="sm"
            variant="light"
            className="h-6 w-6 min-w-6 text-pm-muted"
            aria-label={`Rename ${workspace.name}`}
            onPress={() => onRename(target)}
          >
            <Pencil size={13} />
          </Button>
          <Button
            isIconOnly
            size="sm"
            variant="light"
            className="h-6 w-6 min-w-6 text-pm-muted hover:text-danger"
            aria-label={`Delete ${workspace.name}`}
            onPress={() => onDelete(target)}
          >
            <Trash2 size={13} />
          </Button>
        </span>
      )}
    </li>
  );
}
