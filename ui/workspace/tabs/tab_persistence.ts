// Open tabs remembered per workspace and project. Only identities are stored (which
// request or example, place, hidden flag, sub-tab): never a request's contents, so no
// body, header or credential ever lands in web storage.
import { deepClone, editorSubTabs, type EditorSubTab } from "../../request/editor_request";
import { exampleStubEditorRequest, toEditorRequest } from "../../request/stored_request";
import type { Workspace } from "../../service/records";
import { findRequest, projectIdOfFolder, sameId } from "../tree_helpers";
import { isExampleTab, isRequestTab, type RequestTab } from "./tabs_store";

export const OPEN_TABS_KEY = "kobu-pm-open-tabs-v2";
export const OPEN_TABS_KEY_V1 = "kobu-pm-open-tabs-v1";

export interface PersistedTab {
  id: string;
  title: string;
  requestId?: number;
  exampleId?: number;
  folderId?: number;
  projectId?: number;
  isHidden?: boolean;
  editorSubTab?: EditorSubTab;
}

export interface PersistedTabGroup {
  tabs: PersistedTab[];
  activeTabId: string | null;
}

export type OpenTabsMap = Record<string, PersistedTabGroup>;

type Tree = Workspace | null | undefined;

export function tabGroupKey(workspaceId: unknown, projectId: unknown): string {
  return `${Number(workspaceId)}:${Number(projectId)}`;
}

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function parseMap(text: string | null): OpenTabsMap | null {
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    return value && typeof value === "object" && !Array.isArray(value) ? (value as OpenTabsMap) : {};
  } catch {
    return {};
  }
}

export function readOpenTabs(): OpenTabsMap {
  try {
    const store = storage();
    if (!store) return {};
    return parseMap(store.getItem(OPEN_TABS_KEY)) ?? parseMap(store.getItem(OPEN_TABS_KEY_V1)) ?? {};
  } catch {
    return {};
  }
}

export function writeOpenTabs(map: OpenTabsMap): void {
  try {
    storage()?.setItem(OPEN_TABS_KEY, JSON.stringify(map));
  } catch {
    // Storage full or missing: the tabs stay open in this run, just not remembered.
  }
}

const optionalNumber = (value: unknown): number | undefined => {
  if (value === undefined || value === null || value === "") return undefined;
  const n = Number(value);
  return Number.isFinite(n) ? n : undefined;
};

export function projectOfTab(tab: Pick<RequestTab, "projectId" | "folderId">, tree?: Tree): number | undefined {
  const own = optionalNumber(tab.projectId);
  if (own !== undefined) return own;
  if (tab.folderId !== undefined && tab.folderId !== null && tree) {
    return projectIdOfFolder(tree, tab.folderId) ?? undefined;
  }
  return undefined;
}

function persistedTab(tab: RequestTab, tree: Tree): PersistedTab {
  const out: PersistedTab = { id: tab.id, title: tab.title };
  const requestId = optionalNumber(tab.requestId);
  const exampleId = optionalNumber(tab.exampleId);
  const folderId = optionalNumber(tab.folderId);
  const projectId = projectOfTab(tab, tree);
  if (requestId !== undefined) out.requestId = requestId;
  if (exampleId !== undefined) out.exampleId = exampleId;
  if (folderId !== undefined) out.folderId = folderId;
  if (projectId !== undefined) out.projectId = projectId;
  if (tab.isHidden !== undefined) out.isHidden = tab.isHidden;
  if (tab.editorSubTab !== undefined) out.editorSubTab = tab.editorSubTab;
  return out;
}

export function readTabGroup(workspaceId: unknown, projectId: unknown): PersistedTabGroup | null {
  const group = readOpenTabs()[tabGroupKey(workspaceId, projectId)];
  if (!group || typeof group !== "object" || !Array.isArray(group.tabs)) return null;
  return group;
}

export function saveTabGroup(
  workspaceId: unknown,
  projectId: unknown,
  tabs: RequestTab[],
  activeTabId: string | null,
  tree: Tree,
): void {
  const kept = tabs
    .map((tab) => persistedTab(tab, tree))
    .filter((t) => t.projectId === undefined || sameId(t.projectId, projectId));
  const map = readOpenTabs();
  map[tabGroupKey(workspaceId, projectId)] = { tabs: kept, activeTabId };
  writeOpenTabs(map);
}

export function saveAllTabGroups(workspaceId: unknown, tabs: RequestTab[], activeTabId: string | null, tree: Tree): void {
  const groups = new Map<number, RequestTab[]>();
  for (const tab of tabs) {
    const projectId = projectOfTab(tab, tree);
    if (projectId === undefined) continue;
    groups.set(projectId, [...(groups.get(projectId) ?? []), tab]);
  }
  for (const [projectId, group] of groups) {
    const visible = group.filter((t) => !t.isHidden);
    const active = group.some((t) => t.id === activeTabId)
      ? activeTabId
      : (visible[visible.length - 1]?.id ?? null);
    saveTabGroup(workspaceId, projectId, group, active, tree);
  }
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  !!value && typeof value === "object" && !Array.isArray(value);

const storedSubTab = (value: unknown): EditorSubTab | undefined =>
  (editorSubTabs as readonly unknown[]).includes(value) ? (value as EditorSubTab) : undefined;

const nameOf = (value: unknown) => (typeof value === "string" ? value : "");

/** Rebuilds a stored group from the tree as it is now; stored tabs whose item is gone are dropped. */
export function restoreTabGroup(
  tree: Tree,
  group: PersistedTabGroup | null | undefined,
): { tabs: RequestTab[]; activeTabId: string | null } {
  const tabs: RequestTab[] = [];
  const entries = Array.isArray(group?.tabs) ? group!.tabs : [];
  for (const entry of entries as unknown[]) {
    if (!isRecord(entry) || typeof entry.id !== "string") continue;
    const requestId = optionalNumber(entry.requestId);
    if (requestId === undefined) continue;
    const found = findRequest(tree, requestId);
    if (!found) continue;
    const { request, folderId } = found;
    const examples = Array.isArray(request.examples) ? request.examples : [];
    const storedTitle = typeof entry.title === "string" ? entry.title : "";
    const projectId = optionalNumber(entry.projectId) ?? projectIdOfFolder(tree, folderId) ?? undefined;
    const common = {
      id: entry.id,
      isDirty: false,
      requestId: Number(request.id),
      folderId,
      projectId,
      sourceExamples: examples,
      editorSubTab: storedSubTab(entry.editorSubTab),
    };
    const exampleId = optionalNumber(entry.exampleId);
    if (exampleId !== undefined) {
      const example = examples.find((e) => sameId(e.id, exampleId));
      if (!example) continue;
      tabs.push({
        ...common,
        title: nameOf(example.name) || storedTitle,
        request: exampleStubEditorRequest(example, request.method, request.url ?? ""),
        exampleId: Number(example.id),
      });
      continue;
    }
    const editor = toEditorRequest(request);
    const restored: RequestTab = {
      ...common,
      title: nameOf(request.name) || storedTitle,
      request: editor,
      baselineRequest: deepClone(editor),
    };
    if (typeof entry.isHidden === "boolean") restored.isHidden = entry.isHidden;
    tabs.push(restored);
  }

  for (const exampleTab of tabs.filter(isExampleTab)) {
    if (tabs.some((t) => isRequestTab(t) && sameId(t.requestId, exampleTab.requestId))) continue;
    const found = findRequest(tree, exampleTab.requestId);
    if (!found) continue;
    const editor = toEditorRequest(found.request);
    tabs.push({
      id: `parent-${Number(found.request.id)}`,
      title: nameOf(found.request.name),
      request: editor,
      baselineRequest: deepClone(editor),
      isDirty: false,
      requestId: Number(found.request.id),
      folderId: found.folderId,
      projectId: exampleTab.projectId ?? projectIdOfFolder(tree, found.folderId) ?? undefined,
      sourceExamples: Array.isArray(found.request.examples) ? found.request.examples : [],
      isHidden: true,
    });
  }

  const storedActive = group?.activeTabId;
  const visible = tabs.filter((t) => !t.isHidden);
  const activeTabId = tabs.some((t) => t.id === storedActive)
    ? (storedActive as string)
    : (visible[visible.length - 1]?.id ?? null);
  return { tabs, activeTabId };
}
