import { describe, expect, it, vi } from "vitest";
import type { NamePromptTarget } from "../tree_actions/name_prompt";
import { sidebarFixture } from "../sidebar/sidebar_fixture";
import { submitNamePrompt, type NamePromptMutations } from "./name_prompt_submit";

function setup() {
  const m: NamePromptMutations = {
    createProject: vi.fn(async () => ({})),
    createFolder: vi.fn(async () => ({})),
    createChildFolder: vi.fn(async () => ({})),
    createExample: vi.fn(async () => ({})),
    duplicateRequest: vi.fn(async () => ({})),
    duplicateExample: vi.fn(async () => ({})),
  };
  const fx = { expand: vi.fn(), toastSuccess: vi.fn(), accentColor: () => "#ff6c37" };
  return { m, fx };
}

describe("submitNamePrompt", () => {
  it.each<[NamePromptTarget, keyof NamePromptMutations, unknown, unknown, string]>([
    [{ kind: "project" }, "createProject", { name: "N", color: "#ff6c37" }, null, "Project created"],
    [{ kind: "folder", projectId: 10 }, "createFolder", { projectId: 10, name: "N" }, { "project:10": true }, "Folder created"],
    [{ kind: "childFolder", folderId: 100 }, "createChildFolder", { folderId: 100, name: "N" }, { "folder:100": true }, "Sub-folder created"],
    [
      { kind: "example", requestId: 1000, folderId: 100, payload: { status: 200 } as never },
      "createExample",
      { status: 200, requestId: 1000, name: "N" },
      { "project:10": true, "folder:100": true, "req:1000": true },
      "Example saved",
    ],
    [
      { kind: "duplicate-request", folderId: 100, requestId: 1000 },
      "duplicateRequest",
      { folderId: 100, requestId: 1000, name: "N", folder_id: 100 },
      null,
      "Request duplicated",
    ],
    [
      { kind: "duplicate-example", requestId: 1000, exampleId: 5000, initialValue: "x" },
      "duplicateExample",
      { requestId: 1000, exampleId: 5000, name: "N", request_id: 1000 },
      null,
      "Example duplicated",
    ],
  ])("%j calls %s", async (target, call, arg, expanded, toast) => {
    const { m, fx } = setup();
    await submitNamePrompt(target, "N", sidebarFixture(), m, fx);
    expect(m[call]).toHaveBeenCalledWith(arg);
    if (expanded) expect(fx.expand).toHaveBeenCalledWith(expanded);
    else expect(fx.expand).not.toHaveBeenCalled();
    expect(fx.toastSuccess).toHaveBeenCalledWith(toast);
  });

  it("passes a failure on without a success toast", async () => {
    const { m, fx } = setup();
    m.createFolder = vi.fn(async () => Promise.reject(new Error("Name taken")));
    await expect(submitNamePrompt({ kind: "folder", projectId: 10 }, "N", null, m, fx)).rejects.toThrow("Name taken");
    expect(fx.toastSuccess).not.toHaveBeenCalled();
  });
});
