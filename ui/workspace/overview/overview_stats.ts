// What the overview pages count and list about a workspace, a project and a folder.
import type { Folder, Project, SavedRequest, Workspace } from "../../service/records";
import { projectColor } from "../sidebar/sidebar_rows";

export type FlatRequest = { request: SavedRequest; folderId: number; folderName: string; projectName: string; projectColor: string };

const folderList = (value: unknown): Folder[] => (Array.isArray(value) ? value : []);
const requestList = (value: unknown): SavedRequest[] => (Array.isArray(value) ? value : []);

/** Every request: projects in order, each folder's own requests before its sub-folders. */
export function flattenWorkspaceRequests(workspace: Workspace): FlatRequest[] {
  const out: FlatRequest[] = [];
  const walk = (folder: Folder, project: Project) => {
    for (const request of requestList(folder.requests)) {
      out.push({ request, folderId: Number(folder.id), folderName: folder.name, projectName: project.name, projectColor: projectColor(project) });
    }
    for (const child of folderList(folder.children)) walk(child, project);
  };
  for (const project of workspace.projects ?? []) for (const folder of folderList(project.folders)) walk(folder, project);
  return out;
}

export function countNestedRequests(folder: Folder): number {
  return requestList(folder.requests).length + folderList(folder.children).reduce((n, c) => n + countNestedRequests(c), 0);
}

const countFolders = (folders: Folder[]): number => folders.reduce((n, f) => n + 1 + countFolders(folderList(f.children)), 0);

export function workspaceStats(workspace: Workspace) {
  const projects = workspace.projects ?? [];
  const projectVariables = projects.reduce((n, p) => n + (Array.isArray(p.environments) ? p.environments.length : 0), 0);
  return {
    projects: projects.length,
    folders: projects.reduce((n, p) => n + countFolders(folderList(p.folders)), 0),
    requests: flattenWorkspaceRequests(workspace).length,
    environments: projectVariables > 0 ? projectVariables : Array.isArray(workspace.environments) ? workspace.environments.length : 0,
  };
}

export const projectRequestCount = (project: Project) => folderList(project.folders).reduce((n, f) => n + countNestedRequests(f), 0);

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? "" : "s"}`;

/** "3 requests · 1 sub-folder" for a folder's own requests and sub-folders. */
export function folderCountLine(folder: Folder): string {
  return `${plural(requestList(folder.requests).length, "request")} · ${plural(folderList(folder.children).length, "sub-folder")}`;
}

export const folderCount = (project: Project) => plural(folderList(project.folders).length, "folder");

export const methodLabel = (method: unknown) =>
  typeof method === "string" && method.trim() !== "" ? method.trim().toUpperCase() : "GET";
