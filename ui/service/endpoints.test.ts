import { afterEach, describe, expect, it } from "vitest";
import { ApiError, errorText } from "./api_client";
import * as api from "./endpoints";
import { restoreService, serve } from "./testing/fake_service";

afterEach(() => restoreService());

describe("workspace detail", () => {
  it("unwraps and normalises the tree", async () => {
    const calls = serve(() => ({
      status: 200,
      data: { status: true, data: { workspace: { id: "3", projects: [{ id: "1", folders: [{ id: 2, requests: [{ id: 5, order: 1 }, { id: 4 }] }] }] } } },
    }));
    const tree = await api.fetchWorkspaceDetail(3);
    expect(calls[0]).toMatchObject({ method: "GET", url: "/workspaces/3" });
    expect(tree?.id).toBe(3);
    expect(tree?.projects[0].folders[0].requests.map((r) => r.id)).toEqual([4, 5]);
  });

  it("gives null when the data is not an object", async () => {
    serve(() => ({ status: 200, data: { status: true, data: "nothing" } }));
    expect(await api.fetchWorkspaceDetail(3)).toBeNull();
  });
});

describe("request bodies and paths", () => {
  it.each<[string, () => Promise<unknown>, string, string, unknown]>([
    ["folder rename", () => api.updateFolder(1, 2, { name: "N" }), "PATCH", "/project/1/folders/2", { name: "N" }],
    [
      "child folder move to the top level",
      () => api.updateChildFolder(2, 3, { parent_id: null, project_id: 1 }),
      "PATCH",
      "/folder/2/children/3",
      { parent_id: null, project_id: 1 },
    ],
    ["request paste", () => api.duplicateRequest(4, 5, { folder_id: 6 }), "POST", "/folder/4/requests/5/duplicate", { folder_id: 6 }],
    [
      "request duplicate under a new name",
      () => api.duplicateRequest(4, 5, { folder_id: 4, name: "Copy" }),
      "POST",
      "/folder/4/requests/5/duplicate",
      { name: "Copy", folder_id: 4 },
    ],
    ["reorder", () => api.reorderFolderRequests(4, [3, 1, 2]), "PATCH", "/folder/4/requests/reorder", { order: [3, 1, 2] }],
    ["invitation answer", () => api.respondToInvitation(9, "accepted"), "PATCH", "/invitations/9", { status: "accepted" }],
    ["delete without a body", () => api.deleteExample(7, 8), "DELETE", "/request/7/examples/8", undefined],
  ])("%s", async (_name, run, method, url, body) => {
    const calls = serve(() => ({ status: 200, data: { status: true, data: null } }));
    await run();
    expect(calls).toEqual([expect.objectContaining({ method, url, body })]);
  });

  it.each<[string, unknown]>([
    ["a path segment", "1/../../admin"],
    ["a query", "1?all=1"],
    ["zero", 0],
  ])("refuses an id that is %s before any call", async (_name, id) => {
    const calls = serve(() => ({ status: 200, data: { status: true } }));
    await expect(api.deleteRequest(4, id as number)).rejects.toBeInstanceOf(ApiError);
    expect(calls).toEqual([]);
  });
});

describe("wrappers", () => {
  it("envelope calls reject with the service's error texts", async () => {
    serve(() => ({ status: 422, data: { status: false, message: "Invalid", errors: { name: ["Name is required"] } } }));
    const failure = await api.createFolder(1, { name: "" }).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ApiError);
    expect(errorText(failure)).toBe("Name is required");
  });

  it("envelope calls resolve to the envelope's data", async () => {
    serve(() => ({ status: 200, data: { success: true, data: { workspaces: [], invited_workspaces: [] } } }));
    expect(await api.fetchWorkspaces()).toEqual({ workspaces: [], invited_workspaces: [] });
  });

  it("example calls unwrap data without an envelope and pass refusals on", async () => {
    serve((call) =>
      call.method === "GET" ? { status: 200, data: { data: { id: 8, name: "Ok" } } } : { status: 404, data: "Not here" },
    );
    expect(await api.fetchExample(7, 8)).toEqual({ id: 8, name: "Ok" });
    const failure = await api.updateExample(7, 8, { name: "x" }).catch((e: unknown) => e);
    expect(errorText(failure)).toBe("Request failed with status code 404");
  });

  it("an export answer without data is the body itself", async () => {
    serve(() => ({ status: 200, data: { info: { name: "P" }, item: [] } }));
    expect(await api.fetchProjectExport(1, 2)).toEqual({ info: { name: "P" }, item: [] });
  });
});
