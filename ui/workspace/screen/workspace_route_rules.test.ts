import { describe, expect, it } from "vitest";
import { ApiError } from "../../service/api_client";
import { isBootstrapping, workspaceRouteView, type WorkspaceRouteInputs } from "./workspace_route_rules";

const base: WorkspaceRouteInputs = {
  hasSession: true,
  sessionEndedOpen: false,
  listFetched: true,
  listPending: false,
  listFailed: false,
  failure: null,
};

describe("workspaceRouteView", () => {
  it.each<[string, Partial<WorkspaceRouteInputs>, string]>([
    ["no session", { hasSession: false }, "login"],
    ["no session under the session-ended dialog", { hasSession: false, sessionEndedOpen: true }, "page"],
    ["a loaded list", {}, "page"],
    ["a failed list", { listFailed: true, failure: new Error("Network error") }, "load-error"],
    ["a 401", { listFailed: true, failure: new ApiError({ status: false, message: "x" }, 401) }, "page"],
    ["a failure under the dialog", { listFailed: true, failure: new Error("x"), sessionEndedOpen: true }, "page"],
    ["a failure being retried", { listFailed: true, listPending: true, failure: new Error("x") }, "page"],
  ])("%s shows %s", (_, over, view) => {
    expect(workspaceRouteView({ ...base, ...over })).toBe(view);
  });

  it.each([
    [{ hasSession: true, listFetched: false, listPending: true }, true],
    [{ hasSession: true, listFetched: true, listPending: true }, true],
    [{ hasSession: true, listFetched: true, listPending: false }, false],
    [{ hasSession: false, listFetched: false, listPending: true }, false],
  ])("bootstrapping %j is %s", (i, expected) => {
    expect(isBootstrapping(i)).toBe(expected);
  });
});
