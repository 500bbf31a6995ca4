import { Button, Popover, PopoverContent, PopoverTrigger, Skeleton } from "@heroui/react";
import { ChevronDown, Plus } from "lucide-react";
import { ConfirmDialog } from "../../shell/dialogs/ConfirmDialog";
import { NamePromptDialog } from "../../shell/dialogs/NamePromptDialog";
import type { ListedWorkspace } from "../active_workspace_rules";
import { useWorkspaceSwitcher } from "./useWorkspaceSwitcher";
import { WorkspaceAvatar } from "./WorkspaceAvatar";
import { WorkspaceEntry } from "./WorkspaceEntry";
import { switcherList, workspaceInitials } from "./workspace_switcher_rules";

export function WorkspaceSwitcher() {
  const s = useWorkspaceSwitcher();
  const { active: current, activeId, workspaces, isPending } = s.active;
  const list = switcherList(workspaces);
  const entries = (items: ListedWorkspace[]) => (
    <ul className="flex flex-col gap-0.5">
      {items.map((w) => (
        <WorkspaceEntry
          key={String(w.id)}
          workspace={w}
          activeId={activeId}
          onChoose={(id) => void s.choose(id)}
          onRename={s.openRename}
          onDelete={s.openDelete}
        />
      ))}
    </ul>
  );
  const caption = (text: string) => (
    <p className="px-2 pb-1 pt-2 text-[10px] font-semibold uppercase tracking-wider text-pm-dim">{text}</p>
  );

  return (
    <>
      <Popover placement="bottom-start" isOpen={s.isOpen} onOpenChange={s.setOpen} offset={6}>
        <PopoverTrigger>
          <Button
            size="sm"
            variant="light"
            aria-label={`Workspace: ${current?.name ?? "Workspaces"}`}
            className="h-8 max-w-[16rem] gap-2 px-2 text-pm-text"
          >
            <WorkspaceAvatar initials={current ? workspaceInitials(current.name) : "W"} tone={current ? "active" : "neutral"} />
            {isPending ? (
              <Skeleton aria-hidden className="h-3 w-20 rounded" />
            ) : (
              <span className="truncate text-[13px] font-semibold">{current?.name ?? "Workspaces"}</span>
            )}
            <ChevronDown size={14} className="shrink-0 text-pm-muted" aria-hidden />
          </Button>
        </PopoverTrigger>
        <PopoverContent className="w-72 border border-pm-border bg-pm-bg-2 p-1.5 text-pm-text">
          <div className="flex max-h-[60vh] w-full flex-col overflow-y-auto" role="group" aria-label="Workspaces">
            {list.kind === "empty" ? <p className="px-2 py-3 text-[12px] text-pm-muted">No workspaces yet.</p> : null}
            {list.kind === "plain" ? entries(list.items) : null}
            {list.kind === "sections" ? (
              <>
                {caption("Your workspaces")}
                {entries(list.own)}
                {caption("Invited")}
                {entries(list.invited)}
              </>
            ) : null}
          </div>
          <div className="mt-1 w-full border-t border-pm-border pt-1.5">
            <Button
              size="sm"
              variant="light"
              fullWidth
              className="justify-start text-[12px] text-pm-text"
              startContent={<Plus size={14} />}
              onPress={s.openCreate}
            >
              Create new workspace
            </Button>
          </div>
        </PopoverContent>
      </Popover>
      <NamePromptDialog
        isOpen={s.create.isOpen}
        title="Create workspace"
        placeholder="Workspace name"
        submitLabel="Create"
        initialValue=""
        isSubmitting={s.create.isSubmitting}
        onOpenChange={s.create.setOpen}
        onSubmit={s.create.submit}
      />
      <NamePromptDialog
        isOpen={s.rename.target !== null}
        title="Rename workspace"
        placeholder="Workspace name"
        submitLabel="Save"
        initialValue={s.rename.target?.name ?? ""}
        isSubmitting={s.rename.isSubmitting}
        onOpenChange={(open) => !open && s.rename.close()}
        onSubmit={s.rename.submit}
      />
      <ConfirmDialog
        isOpen={s.remove.target !== null}
        title="Delete workspace"
        description={`Delete workspace "${s.remove.target?.name ?? ""}"? This cannot be undone.`}
        confirmLabel="Delete"
        cancelLabel="Cancel"
        confirmColor="danger"
        isConfirmLoading={s.remove.isSubmitting}
        onOpenChange={(open) => !open && s.remove.close()}
        onConfirm={s.remove.confirm}
      />
    </>
  );
}
