// The new-request flow when the service's answer carries no id: the draft tab is bound
// only to a request the folder did not hold before the call.
import { act, renderHook, waitFor } from "@testing-library/react";
import toast from "react-hot-toast";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { saveSessionToken } from "../../service/session";
import { restoreService, serve } from "../../service/testing/fake_service";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { TabsStore } from "../tabs/tabs_store";
import { useTabController } from "../tabs/useTabController";
import { useWorkspaceController } from "../workspace_controller";
import { workspaceProviders } from "../workspace_controller_testing";
import { useTreeActions } from "./useTreeActions";

const treeWith = (requests: Array<{ id: number; name: string }>) => ({
  id: 1,
  name: "Team",
  projects: [{ id: 1, name: "Shop", folders: [{ id: 10, name: "Users", requests }] }],
});

function usePage() {
  const c = useWorkspaceController();
  const tabs = useTabController({ activeId: c.activeId, workspace: c.workspace, queryClient: c.queryClient, useExampleDetail: c.useExampleDetail });
  const actions = useTreeActions({
    ...c,
    ...tabs,
    restoreResponseState: () => {},
  });
  return { actions, workspace: c.workspace };
}

let afterCreate: Array<{ id: number; name: string }>;
let created = false;

beforeEach(async () => {
  sessionStorage.clear();
  reloadCredentialCopy();
  await saveSessionToken("tok");
  TabsStore.getState().reset();
  created = false;
  serve((call) => {
    if (call.url === "/workspaces") return { status: 200, data: { status: true, data: { workspaces: [{ id: 1, name: "Team" }], invited_workspaces: [] } } };
    if (call.method === "POST") {
      created = true;
      return { status: 200, data: { status: true, data: null } };
    }
    const tree = created ? treeWith(afterCreate) : treeWith([{ id: 5, name: "Users" }]);
    return { status: 200, data: { status: true, data: tree } };
  });
});
afterEach(() => {
  restoreService();
  vi.restoreAllMocks();
});

describe("a new request whose answer has no id", () => {
  it.each([
    ["binds the one request that is new in the folder", [{ id: 5, name: "Users" }, { id: 3, name: "Other" }, { id: 9, name: "Users" }], 9],
    ["never the largest older id of that name", [{ id: 5, name: "Users" }, { id: 2, name: "Users2" }], null],
  ])("%s", async (_name, requests, boundId) => {
    afterCreate = requests;
    const successes = vi.spyOn(toast, "success");
    const errors = vi.spyOn(toast, "error");
    const { wrapper } = workspaceProviders("/?workspace=1");
    const { result } = renderHook(() => usePage(), { wrapper });
    await waitFor(() => expect(result.current.workspace).not.toBeNull());
    await act(() => result.current.actions.handleAddRequest(10));
    expect(created).toBe(true);
    const tabs = TabsStore.getState().tabs;
    if (boundId === null) {
      expect(tabs).toEqual([]);
      expect(errors).toHaveBeenCalledWith("Request created but ID could not be read.");
      expect(successes).not.toHaveBeenCalledWith("Request created");
    } else {
      expect(tabs).toHaveLength(1);
      expect(tabs[0]).toMatchObject({ requestId: boundId, title: "Users", isDirty: false });
      expect(successes).toHaveBeenCalledWith("Request created");
    }
  });
});
