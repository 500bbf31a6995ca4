// The left panel of the workspace screen: the workspace's name, the search box and
// the tree of projects, folders, requests and examples.
import { memo, useCallback } from "react";
import { Button, Tooltip } from "@heroui/react";
import { MoreHorizontal, Plus, Search } from "lucide-react";
import type { Workspace } from "../../service/records";
import type { TreeDragPayload, TreeDropTarget } from "../drop_rules";
import type { DeleteTarget, ExpandedKeys, TreeNodeRef, TreeSelection } from "../tree_helpers";
import { useAppContextMenu } from "../../shell/context_menu/useAppContextMenu";
import { TextLinesSkeleton } from "../screen/TextLinesSkeleton";
import type { TreeAction } from "./tree_node_actions";
import { useCollectionSidebar, type OpenMenu } from "./useCollectionSidebar";
import { SidebarTree } from "./SidebarTree";
import { useInstalledVersion } from "./useInstalledVersion";

export type CollectionSidebarProps = {
  workspace: Workspace | null;
  isLoading: boolean;
  isError: boolean;
  selection: TreeSelection | null;
  expanded: ExpandedKeys;
  canPaste: boolean;
  canReorder: boolean;
  isSavingFolderOrder?: (folderId: number) => boolean;
  onAddProject: () => void;
  onSelectProject: (projectId: number) => void;
  onSelectFolder: (folderId: number) => void;
  onSelectRequest: (selection: { requestId: number; folderId: number }) => void;
  onOpenExample: (selection: { exampleId: number; requestId: number; folderId: number }) => void;
  onToggle: (key: string) => void;
  onRenameProject: (projectId: number, name: string) => void;
  onRenameFolder: (folderId: number, name: string) => void;
  onRenameRequest: (folderId: number, requestId: number, name: string) => void;
  onRenameExample: (requestId: number, exampleId: number, name: string) => void;
  onMoveTreeItem: (payload: TreeDragPayload, target: TreeDropTarget) => void;
  onReorderRequests: (folderId: number, order: number[]) => void;
  onTreeAction: (action: TreeAction, node: TreeNodeRef) => void;
  onCopySelection: () => boolean;
  onPasteSelection: () => boolean;
  onQueueDelete: (target: DeleteTarget) => void;
};

const WORKSPACE_NODE: TreeNodeRef = { type: "workspace" };

function CollectionSidebarInner(props: CollectionSidebarProps) {
  const { openAt } = useAppContextMenu();
  const openMenu = useCallback<OpenMenu>((x, y, items, onAction) => openAt(x, y, items, onAction), [openAt]);
  const state = useCollectionSidebar(props, openMenu);
  const version = useInstalledVersion();
  const { workspace } = props;

  const openHeaderMenu = (x: number, y: number) => state.menuFor(WORKSPACE_NODE, x, y);

  return (
    <aside aria-label="Collection sidebar" className="flex h-full min-h-0 flex-col border-r border-pm-border bg-pm-panel">
      <div
        className="flex items-center gap-2 px-3 pb-2 pt-3"
        onContextMenu={(e) => {
          e.preventDefault();
          e.stopPropagation();
          openHeaderMenu(e.clientX, e.clientY);
        }}
      >
        <div className="min-w-0 flex-1">
          <div className="text-[10px] uppercase tracking-wide text-pm-dim">Workspace</div>
          <div className="truncate text-sm font-semibold text-pm-text" title={workspace?.name ?? undefined}>
            {workspace ? workspace.name : "—"}
          </div>
        </div>
        <button
          type="button"
          aria-label="More actions"
          className="pm-tree-more-btn flex items-center justify-center"
          onClick={(e) => openHeaderMenu(e.clientX, e.clientY)}
        >
          <MoreHorizontal size={14} />
        </button>
        <Tooltip content="New project" delay={500} closeDelay={0}>
          <Button
            isIconOnly
            size="sm"
            radius="sm"
            variant="flat"
            aria-label="New project"
            data-tour="new-project-btn"
            isDisabled={!workspace}
            onPress={props.onAddProject}
            className="h-7 w-7 min-w-7"
          >
            <Plus size={14} />
          </Button>
        </Tooltip>
      </div>
      <div className="px-3 pb-2">
        <label className="flex items-center gap-2 rounded-md border border-pm-border bg-pm-input px-2 py-1">
          <input
            aria-label="Search collection"
            placeholder="Search collection..."
            value={state.search}
            onChange={(e) => state.setSearch(e.target.value)}
            className="min-w-0 flex-1 bg-transparent text-[13px] text-pm-text outline-none placeholder:text-pm-dim"
          />
          <Search size={14} aria-hidden className="text-pm-dim" />
        </label>
      </div>
      <div className="flex min-h-0 flex-1 flex-col">
        <SidebarBody props={props} state={state} />
      </div>
      <footer className="flex items-center justify-between border-t border-pm-border px-3 py-1.5 text-[11px] text-pm-dim">
        <span>KOBU Team</span>
        <span>{version ? `v${version}` : ""}</span>
      </footer>
    </aside>
  );
}

function SidebarBody({ props, state }: { props: CollectionSidebarProps; state: ReturnType<typeof useCollectionSidebar> }) {
  if (props.isLoading) {
    return <TextLinesSkeleton />;
  }
  if (props.isError) return <p className="px-3 py-2 text-[13px] text-danger">Failed to load workspace.</p>;
  if (!state.shownTree) {
    return (
      <div className="px-3 py-2 text-[13px] text-pm-muted">
        <p>No workspace selected.</p>
        <p>Create or pick a workspace from the top bar.</p>
      </div>
    );
  }
  if ((state.shownTree.projects ?? []).length === 0) {
    if (state.searching) return <p className="px-3 py-2 text-[13px] text-pm-muted">No matches in this workspace.</p>;
    return (
      <div className="flex flex-col items-start gap-2 px-3 py-2 text-[13px] text-pm-muted">
        <p>No projects yet.</p>
        <Button size="sm" color="primary" variant="flat" onPress={props.onAddProject}>
          Create your first project
        </Button>
      </div>
    );
  }
  return (
    <SidebarTree
      rows={state.rows}
      selection={props.selection}
      renaming={state.renaming}
      dragging={state.dragging}
      dragEnabled={state.dragOn}
      isSavingFolderOrder={props.isSavingFolderOrder}
      handlers={state.handlers}
    />
  );
}

export const CollectionSidebar = memo(CollectionSidebarInner);
