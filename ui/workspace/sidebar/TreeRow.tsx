// One row of the collection tree: project, folder, request, example or placeholder.
import { memo, type MouseEvent, type PointerEvent as ReactPointerEvent } from "react";
import { ChevronDown, ChevronRight, Folder, FolderOpen, GripVertical, Loader2, MoreHorizontal, Package } from "lucide-react";
import type { TreeDragPayload, TreeDropTarget } from "../drop_rules";
import type { TreeNodeRef } from "../tree_helpers";
import { methodClassName } from "../../request/editor_request";
import { exampleStatus } from "../../request/example_response";
import { HttpStatusBadge } from "../../request/response/HttpStatusBadge";
import { rowHeight, type SidebarRow } from "./sidebar_rows";
import { TreeRenameInput } from "./TreeRenameInput";

export type TreeRowHandlers = {
  onToggle: (key: string) => void;
  onSelectProject: (projectId: number) => void;
  onSelectFolder: (folderId: number) => void;
  onSelectRequest: (selection: { requestId: number; folderId: number }) => void;
  onOpenExample: (selection: { exampleId: number; requestId: number; folderId: number }) => void;
  onStartRename: (renameKey: string) => void;
  onCommitRename: (row: SidebarRow, name: string) => void;
  onEndRename: () => void;
  onOpenMenu: (node: TreeNodeRef, x: number, y: number) => void;
  bindDragSource: (payload: TreeDragPayload) => (event: ReactPointerEvent) => void;
  bindDropTarget: (target: TreeDropTarget) => Record<string, string>;
};

export type TreeRowProps = {
  row: SidebarRow;
  top: number;
  isSelected: boolean;
  isDragging: boolean;
  isRenaming: boolean;
  isSavingOrder: boolean;
  dragEnabled: boolean;
  handlers: TreeRowHandlers;
};

const INDENT = 8;
const STEP = 14;
const CONTROL = "button, input, a, [data-row-control]";

/** Clicks on the row's own controls never select the row. */
const fromControl = (event: MouseEvent) => (event.target as Element).closest?.(CONTROL) !== null;

const text = (value: unknown) => (typeof value === "string" ? value : value == null ? "" : String(value));
const methodOf = (value: unknown) => (text(value).trim() === "" ? "GET" : text(value).toUpperCase());

export function nodeOfRow(row: SidebarRow): TreeNodeRef | null {
  switch (row.kind) {
    case "project":
      return { type: "project", projectId: Number(row.project.id) };
    case "folder":
      return { type: "folder", folderId: Number(row.folder.id) };
    case "request":
      return { type: "request", requestId: Number(row.request.id), folderId: row.folderId };
    case "example":
      return {
        type: "example",
        exampleId: Number(row.example.id),
        requestId: Number(row.request.id),
        folderId: row.folderId,
      };
    default:
      return null;
  }
}

export function renameKeyOfRow(row: SidebarRow): string | null {
  switch (row.kind) {
    case "project":
      return `project:${Number(row.project.id)}`;
    case "folder":
      return `folder:${Number(row.folder.id)}`;
    case "request":
      return `request:${Number(row.request.id)}`;
    case "example":
      return `example:${Number(row.example.id)}`;
    default:
      return null;
  }
}

export function rowName(row: SidebarRow): string {
  switch (row.kind) {
    case "project":
      return text(row.project.name);
    case "folder":
      return text(row.folder.name);
    case "request":
      return text(row.request.name);
    case "example":
      return text(row.example.name);
    default:
      return row.text;
  }
}

function Guides({ depth }: { depth: number }) {
  return (
    <>
      {Array.from({ length: depth }, (_, i) => (
        <span key={i} aria-hidden className="pm-tree-guide" style={{ left: 16 + STEP * i }} />
      ))}
    </>
  );
}

function Chevron({ open, onClick, label }: { open: boolean; onClick: () => void; label: string }) {
  const Icon = open ? ChevronDown : ChevronRight;
  return (
    <button type="button" aria-label={label} className="flex h-4 w-4 shrink-0 items-center justify-center text-pm-muted" onClick={onClick}>
      <Icon size={14} />
    </button>
  );
}

function DragHandle({ title, onPointerDown }: { title?: string; onPointerDown?: (e: ReactPointerEvent) => void }) {
  if (!onPointerDown) return <span aria-hidden className="pm-tree-drag-handle shrink-0" />;
  return (
    <span data-row-control title={title} className="pm-tree-drag-handle flex shrink-0 items-center" onPointerDown={onPointerDown}>
      <GripVertical size={12} />
    </span>
  );
}

function TreeRowInner({ row, top, isSelected, isDragging, isRenaming, isSavingOrder, dragEnabled, handlers }: TreeRowProps) {
  const node = nodeOfRow(row);
  const name = rowName(row);
  // Inline, since the style sheet's row rule (position: relative) outranks utility classes.
  const style = { position: "absolute", left: 0, right: 0, top, height: rowHeight(row), paddingLeft: INDENT + STEP * row.depth } as const;
  const base = "pm-tree-row cursor-pointer";

  if (row.kind === "placeholder") {
    return (
      <div role="treeitem" aria-selected={false} aria-level={row.depth + 1} className={`${base} pm-tree-placeholder text-xs italic text-pm-dim`} style={style}>
        <Guides depth={row.depth} />
        {row.text}
      </div>
    );
  }

  const openMenu = (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    if (node) handlers.onOpenMenu(node, event.clientX, event.clientY);
  };
  const renameKey = renameKeyOfRow(row)!;
  const nameOrInput = isRenaming ? (
    <TreeRenameInput
      initial={name}
      onCommit={(value) => handlers.onCommitRename(row, value)}
      onDone={handlers.onEndRename}
    />
  ) : (
    <span className="min-w-0 flex-1 truncate">{name}</span>
  );
  const toolbar = (
    <span className="pm-tree-row-toolbar opacity-0 group-hover:opacity-100">
      <button type="button" aria-label="More actions" className="pm-tree-more-btn flex items-center justify-center" onClick={openMenu}>
        <MoreHorizontal size={14} />
      </button>
    </span>
  );
  const common = {
    role: "treeitem",
    "aria-level": row.depth + 1,
    "aria-label": name,
    style,
    onContextMenu: (event: MouseEvent) => {
      if ((event.target as Element).closest?.("input")) return;
      openMenu(event);
    },
  } as const;

  if (row.kind === "project") {
    const id = Number(row.project.id);
    return (
      <div
        {...common}
        {...handlers.bindDropTarget({ kind: "project", projectId: id })}
        aria-expanded={row.expanded}
        aria-selected={isSelected}
        data-folder-active={isSelected ? "true" : "false"}
        className={`${base} pm-tree-row-project group`}
        onClick={(e) => {
          if (fromControl(e)) return;
          if (!row.expanded) handlers.onToggle(row.key);
          handlers.onSelectProject(id);
        }}
        onDoubleClick={(e) => !fromControl(e) && handlers.onStartRename(renameKey)}
      >
        <Chevron open={row.expanded} label={row.expanded ? "Collapse" : "Expand"} onClick={() => handlers.onToggle(row.key)} />
        <Package size={14} className="shrink-0" style={{ color: row.color }} />
        <span className="contents font-semibold">{nameOrInput}</span>
        {toolbar}
      </div>
    );
  }

  if (row.kind === "folder") {
    const id = Number(row.folder.id);
    const Icon = row.expanded ? FolderOpen : Folder;
    return (
      <div
        {...common}
        {...handlers.bindDropTarget({ kind: "folder", folderId: id })}
        aria-expanded={row.expanded}
        aria-selected={isSelected}
        data-folder-active={isSelected ? "true" : "false"}
        data-dragging={isDragging ? "true" : "false"}
        className={`${base} group`}
        onClick={(e) => {
          if (fromControl(e)) return;
          if (!row.expanded) handlers.onToggle(row.key);
          handlers.onSelectFolder(id);
        }}
        onDoubleClick={(e) => !fromControl(e) && handlers.onStartRename(renameKey)}
      >
        <Guides depth={row.depth} />
        <DragHandle title="Drag to move" onPointerDown={dragEnabled ? handlers.bindDragSource({ kind: "folder", folderId: id }) : undefined} />
        <Chevron open={row.expanded} label={row.expanded ? "Collapse" : "Expand"} onClick={() => handlers.onToggle(row.key)} />
        <Icon size={14} className="shrink-0" style={{ color: row.color }} />
        {nameOrInput}
        {toolbar}
      </div>
    );
  }

  if (row.kind === "request") {
    const requestId = Number(row.request.id);
    const method = methodOf(row.request.method);
    const hasExamples = Array.isArray(row.request.examples) && row.request.examples.length > 0;
    const payload: TreeDragPayload = { kind: "request", requestId, folderId: row.folderId };
    return (
      <div
        {...common}
        {...handlers.bindDropTarget({ kind: "request", requestId, folderId: row.folderId })}
        aria-expanded={hasExamples ? row.expanded : undefined}
        aria-selected={isSelected}
        data-active={isSelected ? "true" : "false"}
        data-dragging={isDragging ? "true" : "false"}
        data-reorder-saving={isSavingOrder ? "true" : undefined}
        className={`${base} group`}
        onClick={(e) => !fromControl(e) && handlers.onSelectRequest({ requestId, folderId: row.folderId })}
        onDoubleClick={(e) => !fromControl(e) && handlers.onStartRename(renameKey)}
      >
        <Guides depth={row.depth} />
        <DragHandle
          title={row.siblings >= 2 ? "Drag to reorder" : "Drag to move"}
          onPointerDown={dragEnabled ? handlers.bindDragSource(payload) : undefined}
        />
        {hasExamples ? (
          <Chevron open={row.expanded} label={row.expanded ? "Hide examples" : "Show examples"} onClick={() => handlers.onToggle(row.key)} />
        ) : (
          <span aria-hidden className="w-4 shrink-0" />
        )}
        <span className={`w-11 shrink-0 text-right text-[10px] font-bold ${methodClassName(method)}`}>{method}</span>
        {nameOrInput}
        {isSavingOrder ? <Loader2 aria-label="Saving order" size={12} className="shrink-0 animate-spin text-pm-muted" /> : null}
        {toolbar}
      </div>
    );
  }

  const exampleId = Number(row.example.id);
  const requestId = Number(row.request.id);
  const method = methodOf(text(row.example.method).trim() !== "" ? row.example.method : row.request.method);
  const own = Number(row.example.status);
  const status = Number.isFinite(own) && own > 0 ? own : exampleStatus(row.example);
  return (
    <div
      {...common}
      title={`${method} · ${name}`}
      aria-selected={isSelected}
      data-active={isSelected ? "true" : "false"}
      className={`${base} pm-tree-example group`}
      onClick={(e) => !fromControl(e) && handlers.onOpenExample({ exampleId, requestId, folderId: row.folderId })}
    >
      <Guides depth={row.depth} />
      <DragHandle />
      <span title="Example" className="shrink-0 rounded bg-pm-bg-3 px-1 text-[9px] font-bold text-pm-muted">
        EX
      </span>
      <span className={`shrink-0 text-[10px] font-bold ${methodClassName(method)}`}>{method}</span>
      {nameOrInput}
      {status && !isRenaming ? <HttpStatusBadge status={status} variant="tree" /> : null}
      {toolbar}
    </div>
  );
}

export const TreeRow = memo(TreeRowInner);
