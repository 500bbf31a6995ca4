// The wizard's decisions: step moves, the figures of a project, the file name, the look of
// the preview's method badges.
import type { Folder, Project, SavedRequest } from "../../service/records";
import { type DocsConfig, type DocsStepKey, docsWizardSteps } from "./docs_config";

export function canGoNext(step: DocsStepKey, hasProject: boolean, config: Pick<DocsConfig, "projectName">): boolean {
  if (step === "select") return hasProject;
  if (step === "brand") return config.projectName.trim() !== "";
  return false;
}

const indexOf = (step: DocsStepKey) => docsWizardSteps.findIndex((s) => s.key === step);

export function nextStep(step: DocsStepKey): DocsStepKey {
  return docsWizardSteps[Math.min(indexOf(step) + 1, docsWizardSteps.length - 1)].key;
}

export function previousStep(step: DocsStepKey): DocsStepKey {
  return docsWizardSteps[Math.max(indexOf(step) - 1, 0)].key;
}

export type PillState = "current" | "done" | "later";

export function pillState(pill: DocsStepKey, current: DocsStepKey): PillState {
  const diff = indexOf(pill) - indexOf(current);
  return diff === 0 ? "current" : diff < 0 ? "done" : "later";
}

/** Where pressing a pill leads: earlier and current steps always, later ones never. */
export function stepAfterPill(pill: DocsStepKey, current: DocsStepKey): DocsStepKey {
  return pillState(pill, current) === "later" ? current : pill;
}

export function pillDisabled(pill: DocsStepKey, current: DocsStepKey, nextAllowed: boolean): boolean {
  return pillState(pill, current) === "later" && !nextAllowed;
}

/** The selection's effect on the customisation: name and letter follow the project. */
export function configForProject(config: DocsConfig, project: Pick<Project, "name">): DocsConfig {
  const name = typeof project.name === "string" ? project.name : "";
  return { ...config, projectName: name, logoText: (Array.from(name)[0] ?? "").toUpperCase() };
}

/** Lower-cased, each run of white space one "-", then "-docs.html"; nothing else changes. */
export function docsFileName(projectName: string): string {
  return `${projectName.toLowerCase().replace(/\s+/g, "-")}-docs.html`;
}

export function previewFileName(projectName: string): string {
  return `${projectName.toLowerCase().replace(/\s+/g, "-")}.html`;
}

const foldersOf = (f: { folders?: Folder[]; children?: Folder[] }): Folder[] => {
  const list = "folders" in f ? f.folders : f.children;
  return Array.isArray(list) ? list : [];
};

/** Requests in collection order: each folder's own, then its child folders, depth first. */
export function requestsInOrder(folders: readonly Folder[]): SavedRequest[] {
  return folders.flatMap((folder) => [...(Array.isArray(folder.requests) ? folder.requests : []), ...requestsInOrder(foldersOf(folder))]);
}

export function countEndpoints(project: Project): number {
  return requestsInOrder(foldersOf(project)).length;
}

export function countFolders(project: Project): number {
  const count = (folders: readonly Folder[]): number => folders.reduce((n, f) => n + 1 + count(foldersOf(f)), 0);
  return count(foldersOf(project));
}

export type SampleRequest = { method: string; url: string; name: string };

export type ProjectFigures = { endpoints: number; folders: number; secured: number; variables: number; samples: SampleRequest[] };

const text = (v: unknown) => (typeof v === "string" ? v : v === undefined || v === null ? "" : String(v));

export function projectFigures(project: Project | null): ProjectFigures {
  if (!project) return { endpoints: 0, folders: 0, secured: 0, variables: 0, samples: [] };
  const requests = requestsInOrder(foldersOf(project));
  return {
    endpoints: requests.length,
    folders: countFolders(project),
    secured: requests.filter((r) => {
      const type = text(r.auth_type);
      return type !== "" && type !== "none";
    }).length,
    variables: Array.isArray(project.environments) ? project.environments.length : 0,
    samples: requests.slice(0, 3).map((r) => ({ method: text(r.method).toUpperCase() || "GET", url: text(r.url) || "/", name: text(r.name) })),
  };
}

const METHOD_COLOURS: Record<string, string> = {
  GET: "#10b981",
  POST: "#3b82f6",
  PUT: "#f59e0b",
  PATCH: "#a855f7",
  DELETE: "#ef4444",
};

export function methodBadgeLook(method: string): { color: string; background: string } {
  const color = METHOD_COLOURS[method] ?? "#94a3b8";
  return { color, background: `${color}15` };
}

/** The letter shown for the logo in the preview and done view. */
export function logoLetter(logoText: string): string {
  return (Array.from(logoText)[0] ?? "A").toUpperCase();
}

export const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;
