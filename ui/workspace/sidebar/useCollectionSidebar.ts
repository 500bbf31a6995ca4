// State and wiring of the collection sidebar: the search, the rows it shows, inline
// rename, drag and drop, the row menus and the window keys.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Workspace } from "../../service/records";
import type { TreeNodeRef } from "../tree_helpers";
import { filterTree, isBlankSearch, searchExpansion } from "./filter_tree";
import { sidebarRows, type SidebarRow } from "./sidebar_rows";
import { treeMenuItems, type TreeAction } from "./tree_node_actions";
import { onTreeRename } from "./tree_rename_event";
import { useTreePointerDrag } from "./useTreePointerDrag";
import { useSidebarKeys } from "./useSidebarKeys";
import { rowName, type TreeRowHandlers } from "./TreeRow";
import type { CollectionSidebarProps } from "./CollectionSidebar";

export type OpenMenu = (x: number, y: number, items: ReturnType<typeof treeMenuItems>, onAction: (key: string) => void) => void;

/** Sends a committed rename to the callback of its kind; blank or unchanged names do nothing. */
export function commitRename(row: SidebarRow, typed: string, props: CollectionSidebarProps): void {
  const name = typed.trim();
  if (name === "" || name === rowName(row)) return;
  switch (row.kind) {
    case "project":
      return props.onRenameProject(Number(row.project.id), name);
    case "folder":
      return props.onRenameFolder(Number(row.folder.id), name);
    case "request":
      return props.onRenameRequest(row.folderId, Number(row.request.id), name);
    case "example":
      return props.onRenameExample(Number(row.request.id), Number(row.example.id), name);
  }
}

export function useCollectionSidebar(props: CollectionSidebarProps, openMenu: OpenMenu) {
  const { workspace, expanded, canPaste, canReorder } = props;
  const [search, setSearch] = useState("");
  const [renaming, setRenaming] = useState<string | null>(null);
  const searching = !isBlankSearch(search);

  const shownTree = useMemo<Workspace | null>(
    () => (workspace ? (searching ? filterTree(workspace, search) : workspace) : null),
    [workspace, search, searching],
  );
  const shownExpansion = useMemo(
    () => (shownTree && searching ? searchExpansion(shownTree, expanded) : expanded),
    [shownTree, searching, expanded],
  );
  const rows = useMemo(() => (shownTree ? sidebarRows(shownTree, shownExpansion) : []), [shownTree, shownExpansion]);

  const dragOn = !searching && workspace !== null;
  const drag = useTreePointerDrag(
    dragOn ? workspace : null,
    props.onMoveTreeItem,
    dragOn && canReorder ? props.onReorderRequests : undefined,
  );

  useEffect(() => onTreeRename(setRenaming), []);

  // Rows call the callbacks through this, so new callback identities alone redraw no row.
  const latest = useRef(props);
  latest.current = props;
  const menuFor = useCallback(
    (node: TreeNodeRef, x: number, y: number) =>
      openMenu(x, y, treeMenuItems(node, canPaste), (key) => latest.current.onTreeAction(key as TreeAction, node)),
    [openMenu, canPaste],
  );

  const handlers = useMemo<TreeRowHandlers>(
    () => ({
      onToggle: (key) => latest.current.onToggle(key),
      onSelectProject: (id) => latest.current.onSelectProject(id),
      onSelectFolder: (id) => latest.current.onSelectFolder(id),
      onSelectRequest: (selection) => latest.current.onSelectRequest(selection),
      onOpenExample: (selection) => latest.current.onOpenExample(selection),
      onStartRename: setRenaming,
      onCommitRename: (row, name) => commitRename(row, name, latest.current),
      onEndRename: () => setRenaming(null),
      onOpenMenu: menuFor,
      bindDragSource: drag.bindDragSource,
      bindDropTarget: drag.bindDropTarget,
    }),
    [menuFor, drag.bindDragSource, drag.bindDropTarget],
  );

  useSidebarKeys({
    tree: workspace,
    selection: props.selection,
    canPaste,
    onCopySelection: props.onCopySelection,
    onPasteSelection: props.onPasteSelection,
    onQueueDelete: props.onQueueDelete,
  });

  return { search, setSearch, searching, shownTree, rows, renaming, dragging: drag.dragging, dragOn, handlers, menuFor };
}
