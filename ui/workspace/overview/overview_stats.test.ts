import { describe, expect, it } from "vitest";
import type { Folder, Project, Workspace } from "../../service/records";
import { flattenWorkspaceRequests, folderCount, folderCountLine, projectRequestCount, workspaceStats } from "./overview_stats";

let next = 1;
const request = (name: string) => ({ id: next++, name, order: 0, url: "", examples: [] });
const folder = (name: string, requests: number, children: Folder[] = []): Folder => ({
  id: next++,
  name,
  children,
  requests: Array.from({ length: requests }, (_, i) => request(`${name}-${i}`)),
});
const project = (name: string, folders: Folder[], variables = 0): Project => ({
  id: next++,
  name,
  color: "",
  environments: Array.from({ length: variables }, (_, i) => ({ id: i, name: `v${i}`, value: "" })),
  folders,
});
const workspace = (projects: Project[], variables = 0): Workspace => ({
  id: 1,
  slug: "w",
  name: "W",
  environments: Array.from({ length: variables }, (_, i) => ({ id: i, name: `w${i}`, value: "" })),
  projects,
});

describe("overview counts", () => {
  it("lists a folder's own requests before its sub-folders', project by project", () => {
    const tree = workspace([project("A", [folder("f", 1, [folder("g", 1)]), folder("h", 1)]), project("B", [folder("i", 1)])]);
    expect(flattenWorkspaceRequests(tree).map((r) => `${r.projectName}/${r.folderName}/${r.request.name}`)).toEqual([
      "A/f/f-0",
      "A/g/g-0",
      "A/h/h-0",
      "B/i/i-0",
    ]);
    expect(flattenWorkspaceRequests(tree)[0].projectColor).toBe("var(--pm-orange)");
  });

  it("counts folders at every depth and falls back to the workspace's variables", () => {
    expect(workspaceStats(workspace([project("A", [folder("f", 2, [folder("g", 1)])])], 4))).toEqual({
      projects: 1,
      folders: 2,
      requests: 3,
      environments: 4,
    });
    expect(workspaceStats(workspace([project("A", [], 2), project("B", [], 1)], 9)).environments).toBe(3);
  });

  it("counts a project's requests in sub-folders too", () => {
    expect(projectRequestCount(project("A", [folder("f", 3, [folder("g", 4)])]))).toBe(7);
  });

  it.each([
    [folder("f", 1, [folder("g", 0)]), "1 request · 1 sub-folder"],
    [folder("f", 0), "0 requests · 0 sub-folders"],
    [folder("f", 2, [folder("a", 0), folder("b", 0)]), "2 requests · 2 sub-folders"],
  ])("folder line %#", (f, line) => {
    expect(folderCountLine(f)).toBe(line);
  });

  it.each([
    [1, "1 folder"],
    [0, "0 folders"],
    [3, "3 folders"],
  ])("%d top-level folders read %s", (n, text) => {
    expect(folderCount(project("p", Array.from({ length: n }, () => folder("f", 0))))).toBe(text);
  });
});
