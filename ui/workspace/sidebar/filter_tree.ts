// The sidebar search: which projects, folders and requests stay, and which rows are
// shown open while a search is under way.
import type { Folder, Project, SavedRequest, Workspace } from "../../service/records";
import type { ExpandedKeys } from "../tree_helpers";

export function isBlankSearch(text: string): boolean {
  return text.trim() === "";
}

const lower = (value: unknown) => (typeof value === "string" ? value.toLowerCase() : "");

function requestMatches(request: SavedRequest, query: string): boolean {
  return lower(request.name).includes(query) || lower(request.url).includes(query);
}

function filterFolder(folder: Folder, query: string): Folder | null {
  const children = (folder.children ?? []).map((c) => filterFolder(c, query)).filter((c): c is Folder => c !== null);
  const requests = (folder.requests ?? []).filter((r) => requestMatches(r, query));
  if (!lower(folder.name).includes(query) && children.length === 0 && requests.length === 0) return null;
  return { ...folder, children, requests };
}

function filterProject(project: Project, query: string): Project | null {
  const folders = (project.folders ?? []).map((f) => filterFolder(f, query)).filter((f): f is Folder => f !== null);
  if (!lower(project.name).includes(query) && folders.length === 0) return null;
  return { ...project, folders };
}

/** The tree as the search shows it; the query keeps its spaces, only its case is folded. */
export function filterTree(tree: Workspace, search: string): Workspace {
  const query = search.toLowerCase();
  const projects = (tree.projects ?? []).map((p) => filterProject(p, query)).filter((p): p is Project => p !== null);
  return { ...tree, projects };
}

function openFolders(folders: Folder[], keys: ExpandedKeys) {
  for (const folder of folders) {
    keys[`folder:${Number(folder.id)}`] = true;
    openFolders(folder.children ?? [], keys);
  }
}

/** While searching every project and folder shows open; request rows keep their own state. */
export function searchExpansion(filtered: Workspace, stored: ExpandedKeys): ExpandedKeys {
  const keys: ExpandedKeys = { ...stored };
  for (const project of filtered.projects ?? []) {
    keys[`project:${Number(project.id)}`] = true;
    openFolders(project.folders ?? [], keys);
  }
  return keys;
}
