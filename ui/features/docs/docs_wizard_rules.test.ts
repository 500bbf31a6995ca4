import { describe, expect, it } from "vitest";
import type { Folder, Project } from "../../service/records";
import { defaultDocsConfig } from "./docs_config";
import { canGoNext, configForProject, docsFileName, methodBadgeLook, pillDisabled, projectFigures, stepAfterPill } from "./docs_wizard_rules";

const folder = (name: string, requests: number, children: Folder[] = []): Folder => ({
  id: name,
  name,
  children,
  requests: Array.from({ length: requests }, (_, i) => ({ id: `${name}${i}`, order: i, name: `${name}${i}`, url: "", examples: [] })),
});

describe("docsFileName", () => {
  it.each([
    ["Pet Store", "pet-store-docs.html"],
    [" Pet  Store ", "-pet-store--docs.html"],
    ["Ünïcode/Name", "ünïcode/name-docs.html"],
    ["", "-docs.html"],
  ])("%j gives %j", (name, file) => {
    expect(docsFileName(name)).toBe(file);
  });
});

describe("step rules", () => {
  it.each([
    ["select", false, "x", false],
    ["select", true, "", true],
    ["brand", true, "  ", false],
    ["brand", true, "Shop", true],
    ["preview", true, "Shop", false],
  ] as const)("Next on %s (project %s, name %j): %s", (step, hasProject, projectName, allowed) => {
    expect(canGoNext(step, hasProject, { projectName })).toBe(allowed);
  });

  it.each([
    ["preview", "select", true, "select", false],
    ["preview", "brand", false, "brand", true],
    ["select", "preview", false, "select", false],
    ["brand", "preview", false, "brand", false],
    ["brand", "brand", false, "brand", false],
  ] as const)("pill %s pressed on %s (next allowed %s) leads to %s, disabled %s", (pill, current, nextAllowed, lands, disabled) => {
    expect(stepAfterPill(pill, current)).toBe(lands);
    expect(pillDisabled(pill, current, nextAllowed)).toBe(disabled);
  });

  it("selection replaces name and letter only; an empty name gives an empty letter", () => {
    const custom = { ...defaultDocsConfig, tagline: "v2", accentColor: "#3b82f6", showLiveTest: true };
    expect(configForProject(custom, { name: "shop" })).toEqual({ ...custom, projectName: "shop", logoText: "S" });
    expect(configForProject(custom, { name: "" })).toMatchObject({ projectName: "", logoText: "" });
  });
});

describe("projectFigures", () => {
  it("counts at every depth and takes the first three requests in collection order", () => {
    const project: Project = {
      id: 1,
      name: "P",
      color: "",
      environments: [{ id: 1, name: "a", value: "1" }],
      folders: [folder("a", 1, [folder("c", 2)]), folder("b", 4)],
    };
    project.folders[1].requests[0].auth_type = "bearer_token";
    project.folders[1].requests[1].auth_type = "none";
    const figures = projectFigures(project);
    expect(figures).toMatchObject({ endpoints: 7, folders: 3, secured: 1, variables: 1 });
    expect(figures.samples.map((s) => s.name)).toEqual(["a0", "c0", "c1"]);
    expect(figures.samples[0]).toEqual({ method: "GET", url: "/", name: "a0" });
  });

  it("is all zero without a project or folders", () => {
    expect(projectFigures(null)).toEqual({ endpoints: 0, folders: 0, secured: 0, variables: 0, samples: [] });
    expect(projectFigures({ id: 1, name: "", color: "", environments: [], folders: [] }).samples).toEqual([]);
  });
});

it.each([
  ["GET", "#10b981"],
  ["DELETE", "#ef4444"],
  ["OPTIONS", "#94a3b8"],
])("method badge of %s is %s on its 15 alpha", (method, color) => {
  expect(methodBadgeLook(method)).toEqual({ color, background: `${color}15` });
});
