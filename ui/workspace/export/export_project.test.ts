import { afterEach, describe, expect, it, vi } from "vitest";
import { exportFileName, exportProjectToFile } from "./export_project";
import { sidebarFixture } from "../sidebar/sidebar_fixture";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));
const saved = vi.hoisted(() => ({ calls: [] as [string, unknown][], answer: { status: "saved", path: "/home/me/x.json" } as unknown }));
vi.mock("../../shell/files/save_json_file", () => ({
  saveJsonFile: async (name: string, value: unknown) => {
    saved.calls.push([name, value]);
    if (saved.answer instanceof Error) throw saved.answer;
    return saved.answer;
  },
}));

afterEach(() => {
  clearToasts();
  saved.calls.length = 0;
});

describe("exportProjectToFile", () => {
  it.each([
    ["Shop", "Shop-export.json"],
    [null, "project-export.json"],
  ])("names the file after %j", (name, file) => {
    expect(exportFileName(name)).toBe(file);
  });

  it("saves the service's data unchanged under the project's name and reports the path", async () => {
    const data = { info: { name: "Ünïcode ✓" }, item: [] };
    const onExported = vi.fn();
    saved.answer = { status: "saved", path: "/home/me/User API-export.json" };
    await exportProjectToFile(10, sidebarFixture(), async () => data, onExported);
    expect(saved.calls).toEqual([["User API-export.json", data]]);
    expect(onExported).toHaveBeenCalledWith("/home/me/User API-export.json", "User API");
    expect(toasts.success).toEqual(["Project exported"]);
  });

  it("does nothing more when the dialog is cancelled, and shows a failure", async () => {
    const onExported = vi.fn();
    saved.answer = { status: "cancelled" };
    await exportProjectToFile(10, sidebarFixture(), async () => ({}), onExported);
    expect(onExported).not.toHaveBeenCalled();
    expect(toasts.success).toEqual([]);
    await exportProjectToFile(10, sidebarFixture(), async () => Promise.reject(new Error("No workspace selected")), onExported);
    expect(toasts.error).toEqual(["No workspace selected"]);
  });
});
