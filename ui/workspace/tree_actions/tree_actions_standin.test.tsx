// The tree actions against the local stand-in of the service, wired as the workspace page
// wires them: the cache, the tabs and the selection are checked after each.
import { act, renderHook, waitFor } from "@testing-library/react";
import toast from "react-hot-toast";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ServiceApiClient } from "../../service/api_client";
import * as api from "../../service/endpoints";
import { positiveIdOf } from "../../service/normalisers";
import { saveSessionToken } from "../../service/session";
import { type StandinProcess, startStandinProcess } from "../../service/testing/standin_process";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { findFolder, findProject, findRequest } from "../tree_helpers";
import { TabsStore } from "../tabs/tabs_store";
import { useTabController } from "../tabs/useTabController";
import { useWorkspaceController } from "../workspace_controller";
import { workspaceProviders } from "../workspace_controller_testing";
import { TreeClipboard } from "./tree_clipboard";
import { useTreeActions } from "./useTreeActions";

let origin = "";
let standin: StandinProcess;
const before = { baseURL: ServiceApiClient.defaults.baseURL, adapter: ServiceApiClient.defaults.adapter };

async function control(path: string, body: unknown) {
  await fetch(`${origin}/__test${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
}
const failNext = (status: number, path: string, message = "Injected failure") => control("/fail-next", { status, path, message });

beforeAll(async () => {
  standin = await startStandinProcess();
  origin = standin.origin;
  ServiceApiClient.defaults.baseURL = `${origin}/api/users`;
  // The page's HTTP client of this test environment cannot reach another origin.
  ServiceApiClient.defaults.adapter = "http";
  await control("/seed", { users: [{ mobile: "09120000001", name: "Owner", token: "tok-owner" }] });
});
afterAll(() => {
  ServiceApiClient.defaults.baseURL = before.baseURL;
  ServiceApiClient.defaults.adapter = before.adapter;
  standin.child.kill();
});

const idOf = (answer: unknown) => positiveIdOf(answer)!;
type Ids = Awaited<ReturnType<typeof buildWorkspace>>;

// Shop: Users { List, Create (example Ok) }, Orders { Nested { Deep } }; Admin: Staff
async function buildWorkspace() {
  await api.createWorkspace({ name: `Team ${Date.now()}` });
  const list = await api.fetchWorkspaces();
  const workspaceId = Number(list!.workspaces[list!.workspaces.length - 1].id);
  const shop = idOf(await api.createWorkspaceProject(workspaceId, { name: "Shop" }));
  const admin = idOf(await api.createWorkspaceProject(workspaceId, { name: "Admin" }));
  const users = idOf(await api.createFolder(shop, { name: "Users" }));
  const orders = idOf(await api.createFolder(shop, { name: "Orders" }));
  const nested = idOf(await api.createChildFolder(orders, { name: "Nested" }));
  const staff = idOf(await api.createFolder(admin, { name: "Staff" }));
  const listId = idOf(await api.createRequest(users, { name: "List", method: "GET", url: "http://127.0.0.1/users" }));
  const create = idOf(await api.createRequest(users, { name: "Create", method: "POST", url: "http://127.0.0.1/users" }));
  const deep = idOf(await api.createRequest(nested, { name: "Deep", method: "GET", url: "http://127.0.0.1/deep" }));
  const example = idOf(await api.createExample(create, { name: "Ok", response: "{}", response_info: '{"status":201}' }));
  return { workspaceId, shop, admin, users, orders, nested, staff, list: listId, create, deep, example };
}

function usePage() {
  const c = useWorkspaceController();
  const tabs = useTabController({ activeId: c.activeId, workspace: c.workspace, queryClient: c.queryClient, useExampleDetail: c.useExampleDetail });
  const actions = useTreeActions({
    ...c,
    selection: tabs.selection,
    setSelection: tabs.setSelection,
    setExpanded: tabs.setExpanded,
    activeTab: tabs.activeTab,
    replaceTabs: tabs.replaceTabs,
    addTab: tabs.addTab,
    closeTab: tabs.closeTab,
    setTabSaved: tabs.setTabSaved,
    restoreResponseState: () => {},
    onSelectRequest: tabs.onSelectRequest,
    setImportOpen: tabs.setImportOpen,
    setExportDoneOpen: tabs.setExportDoneOpen,
    setExportDonePath: tabs.setExportDonePath,
    setExportDoneProjectName: tabs.setExportDoneProjectName,
  });
  return { c, tabs, actions };
}

let ids: Ids;
let successes: ReturnType<typeof vi.spyOn>;
let errors: ReturnType<typeof vi.spyOn>;

beforeEach(async () => {
  sessionStorage.clear();
  localStorage.clear();
  reloadCredentialCopy();
  await saveSessionToken("tok-owner");
  TabsStore.getState().reset();
  TreeClipboard.setState({ entry: null });
  successes = vi.spyOn(toast, "success");
  errors = vi.spyOn(toast, "error");
  ids = await buildWorkspace();
});
afterEach(() => vi.restoreAllMocks());

async function mountPage() {
  const { wrapper } = workspaceProviders(`/?workspace=${ids.workspaceId}`);
  const page = renderHook(() => usePage(), { wrapper });
  await waitFor(() => expect(page.result.current.c.workspace).not.toBeNull(), { timeout: 4000 });
  return page.result;
}
type Page = Awaited<ReturnType<typeof mountPage>>;
const tree = (page: Page) => page.current.c.workspace!;
const store = () => TabsStore.getState();
const openRequest = async (page: Page, requestId: number, folderId: number) =>
  act(async () => void (await page.current.tabs.onSelectRequest({ requestId, folderId })));
const lastError = () => errors.mock.calls.at(-1)?.[0];

describe("creating a request from the tree", () => {
  it("names it after the folder and binds its tab to the id the service gave", async () => {
    const page = await mountPage();
    await act(() => page.current.actions.handleAddRequest(ids.users));
    const tab = store().tabs.find((t) => t.id.startsWith("pending-"))!;
    expect(tab).toMatchObject({ title: "Users", isDirty: false, folderId: ids.users, projectId: ids.shop });
    expect(store().activeTabId).toBe(tab.id);
    const created = findFolder(tree(page), ids.users)!.requests.find((r) => Number(r.id) === tab.requestId);
    expect(created?.name).toBe("Users");
    expect(successes).toHaveBeenCalledWith("Request created");
    expect(page.current.tabs.expanded[`folder:${ids.users}`]).toBe(true);
  });

  it("closes the draft and shows the refusal when the service refuses", async () => {
    const page = await mountPage();
    await failNext(422, `/folder/${ids.users}/requests`, "The name has already been taken.");
    await act(() => page.current.actions.handleAddRequest(ids.users));
    expect(store().tabs).toEqual([]);
    expect(lastError()).toBe("The name has already been taken.");
    expect(successes).not.toHaveBeenCalledWith("Request created");
  });
});

describe("renames", () => {
  it("show a project's and a folder's new name without live sync, and tab titles follow a request's", async () => {
    const page = await mountPage();
    await openRequest(page, ids.list, ids.users);
    await act(async () => void (await page.current.actions.handleRenameProject(ids.shop, "Store")));
    await act(async () => void (await page.current.actions.handleRenameFolder(ids.nested, "Inner")));
    await act(async () => void (await page.current.actions.handleRenameRequest(ids.users, ids.list, "All users")));
    await waitFor(() => expect(findProject(tree(page), ids.shop)?.name).toBe("Store"));
    await waitFor(() => expect(findFolder(tree(page), ids.nested)?.name).toBe("Inner"));
    await waitFor(() => expect(store().tabs[0].title).toBe("All users"));
    expect(successes.mock.calls.map((call: unknown[]) => call[0])).toEqual(expect.arrayContaining(["Project Updated", "Folder Updated", "Request Updated"]));
    expect(page.current.tabs.selection).toEqual({ kind: "request", requestId: ids.list, folderId: ids.users });
  });

  it.each([
    [403, "This action is unauthorized."],
    [422, "The name field is required."],
  ])("a refused rename (%i) shows its text and changes nothing", async (status, message) => {
    const page = await mountPage();
    await failNext(status, `/project/${ids.shop}/folders/${ids.users}`, message);
    expect(await act(() => page.current.actions.handleRenameFolder(ids.users, "Nope"))).toBe(false);
    expect(lastError()).toBe(message);
    expect(findFolder(tree(page), ids.users)?.name).toBe("Users");
  });
});

describe("moves", () => {
  it("moves a request to another folder and its tabs follow", async () => {
    const page = await mountPage();
    await openRequest(page, ids.list, ids.users);
    await act(() => page.current.actions.handleMoveTreeItem({ kind: "request", requestId: ids.list, folderId: ids.users }, { kind: "folder", folderId: ids.nested }));
    await waitFor(() => expect(findRequest(tree(page), ids.list)?.folderId).toBe(ids.nested));
    expect(store().tabs[0].folderId).toBe(ids.nested);
    expect(page.current.tabs.selection).toEqual({ kind: "request", requestId: ids.list, folderId: ids.nested });
    expect(successes).toHaveBeenCalledWith("Request moved");
  });

  it("puts a refused request move back, leaving the tabs as they were", async () => {
    const page = await mountPage();
    await openRequest(page, ids.list, ids.users);
    await failNext(403, `/folder/${ids.users}/requests/${ids.list}`);
    await act(() => page.current.actions.handleMoveTreeItem({ kind: "request", requestId: ids.list, folderId: ids.users }, { kind: "folder", folderId: ids.nested }));
    await waitFor(() => expect(findRequest(tree(page), ids.list)?.folderId).toBe(ids.users));
    await waitFor(() => expect(store().tabs[0].folderId).toBe(ids.users));
    expect(lastError()).toBe("Injected failure");
  });

  it("moves a nested folder to another project's folder, and puts a refused folder move back", async () => {
    const page = await mountPage();
    await act(() => page.current.actions.handleMoveTreeItem({ kind: "folder", folderId: ids.nested }, { kind: "folder", folderId: ids.staff }));
    await waitFor(() => expect(findFolder(tree(page), ids.staff)?.children.map((f) => Number(f.id))).toEqual([ids.nested]));
    await failNext(403, `/children/${ids.nested}`);
    await act(() => page.current.actions.handleMoveTreeItem({ kind: "folder", folderId: ids.nested }, { kind: "project", projectId: ids.shop }));
    expect(lastError()).toBe("Injected failure");
    await waitFor(() => expect(findFolder(tree(page), ids.staff)?.children.map((f) => Number(f.id))).toEqual([ids.nested]));
  });

  it("moves an example to another request, its tab with it; a refused move puts both back", async () => {
    const page = await mountPage();
    await act(async () => void (await page.current.tabs.onOpenExample({ exampleId: ids.example, requestId: ids.create, folderId: ids.users })));
    await act(() =>
      page.current.actions.handleMoveTreeItem({ kind: "example", exampleId: ids.example, requestId: ids.create, folderId: ids.users }, { kind: "request", requestId: ids.deep, folderId: ids.nested }),
    );
    await waitFor(() => expect(findRequest(tree(page), ids.deep)?.request.examples.map((e) => Number(e.id))).toEqual([ids.example]));
    await waitFor(() => expect(store().getTabByExampleId(ids.example)).toMatchObject({ requestId: ids.deep, folderId: ids.nested }));
    expect(page.current.tabs.selection).toEqual({ kind: "example", exampleId: ids.example, requestId: ids.deep, folderId: ids.nested });
    // The example tab's detail is fetched afresh after the move; let that finish first.
    await waitFor(() => expect(page.current.c.queryClient.isFetching()).toBe(0));
    await failNext(403, `/examples/${ids.example}`);
    await act(() =>
      page.current.actions.handleMoveTreeItem({ kind: "example", exampleId: ids.example, requestId: ids.deep, folderId: ids.nested }, { kind: "request", requestId: ids.list, folderId: ids.users }),
    );
    await waitFor(() => expect(findRequest(tree(page), ids.deep)?.request.examples.map((e) => Number(e.id))).toEqual([ids.example]));
    expect(store().getTabByExampleId(ids.example)).toMatchObject({ requestId: ids.deep, folderId: ids.nested });
    // Example calls answer in the plain form: the text is the client's own.
    expect(lastError()).toBe("Request failed with status code 403");
  });
});

describe("deletes", () => {
  it("deleting a folder closes its clean tabs and keeps a dirty one as a draft", async () => {
    const page = await mountPage();
    await openRequest(page, ids.list, ids.users);
    await openRequest(page, ids.create, ids.users);
    await openRequest(page, ids.deep, ids.nested);
    const dirty = store().getTabByRequestId(ids.create)!.id;
    act(() => store().updateTabRequest(dirty, { url: "http://127.0.0.1/mine" }));
    await act(() => page.current.actions.handleDeleteFolder(ids.users, { kind: "project", projectId: ids.shop }));
    expect(findFolder(tree(page), ids.users)).toBeNull();
    expect(store().tabs.map((t) => [t.id === dirty ? "draft" : t.requestId, t.requestId ?? null])).toEqual([
      ["draft", null],
      [ids.deep, ids.deep],
    ]);
    expect(store().tabs[0]).toMatchObject({ isDirty: true, folderId: undefined, title: "Create" });
    expect(store().tabs[0].request!.url).toBe("http://127.0.0.1/mine");
    expect(successes).toHaveBeenCalledWith("Folder deleted");
  });

  it("deleting a project with the active tab in it activates the last visible tab and selects its item", async () => {
    const page = await mountPage();
    await openRequest(page, ids.list, ids.users);
    await openRequest(page, ids.deep, ids.nested);
    // A tab of the other project is not in the store while Shop is current: use a draft.
    act(() => store().addTab({ id: "d", title: "Draft", isDirty: false }));
    await openRequest(page, ids.deep, ids.nested);
    await act(() => page.current.actions.handleDeleteProject(ids.shop));
    expect(store().tabs.map((t) => t.id)).toEqual(["d"]);
    expect(store().activeTabId).toBe("d");
    expect(page.current.tabs.selection).toBeNull();
  });

  it("deleting a request and an example closes their tabs; a refused delete changes nothing", async () => {
    const page = await mountPage();
    await act(async () => void (await page.current.tabs.onOpenExample({ exampleId: ids.example, requestId: ids.create, folderId: ids.users })));
    await act(() => page.current.actions.handleDeleteExample({ folderId: ids.users, requestId: ids.create, exampleId: ids.example }));
    expect(store().tabs).toEqual([]);
    await openRequest(page, ids.list, ids.users);
    await failNext(403, `/requests/${ids.list}`);
    await act(() => page.current.actions.handleDeleteRequest(ids.users, ids.list));
    expect(store().tabs).toHaveLength(1);
    expect(findRequest(tree(page), ids.list)).not.toBeNull();
    await act(() => page.current.actions.handleDeleteRequest(ids.users, ids.list));
    expect(store().tabs).toEqual([]);
    expect(findRequest(tree(page), ids.list)).toBeNull();
  });
});

describe("copy and paste", () => {
  const folderNames = (page: Page, folderId: number) => findFolder(tree(page), folderId)?.children.map((f) => f.name);

  it("pastes a copied request into a folder, or onto a request's folder; not onto a project", async () => {
    const page = await mountPage();
    act(() => page.current.actions.handleTreeAction("copy", { type: "request", requestId: ids.list, folderId: ids.users }));
    expect(successes).toHaveBeenCalledWith("Request copied");
    expect(page.current.actions.canPasteTree).toBe(true);
    await act(async () => page.current.actions.handleTreeAction("paste", { type: "project", projectId: ids.admin }));
    expect(lastError()).toBe("Select a folder to paste a request.");
    await act(async () => page.current.actions.handleTreeAction("paste", { type: "request", requestId: ids.deep, folderId: ids.nested }));
    await waitFor(() => expect(findFolder(tree(page), ids.nested)?.requests.map((r) => r.name)).toHaveLength(2));
    await waitFor(() => expect(successes).toHaveBeenCalledWith("Pasted"));
  });

  it("refuses to copy a project with Mod+C", async () => {
    const page = await mountPage();
    await act(async () => void (await page.current.tabs.onSelectProject(ids.shop)));
    expect(page.current.actions.handleCopySelection()).toBe(true);
    expect(lastError()).toBe("Projects cannot be copied. Copy a folder or request instead.");
    expect(page.current.actions.canPasteTree).toBe(false);
  });

  it("pastes a folder on the header with nothing selected into a new project named after it", async () => {
    const page = await mountPage();
    await act(async () => void (await page.current.tabs.onSelectFolder(ids.nested)));
    act(() => void page.current.actions.handleCopySelection());
    act(() => page.current.tabs.setSelection(null));
    await act(async () => page.current.actions.handleTreeAction("paste", { type: "workspace" }));
    await waitFor(() => expect(tree(page).projects.map((p) => p.name)).toEqual(["Shop", "Admin", "Nested"]));
    await waitFor(() => expect(tree(page).projects[2].folders.map((f) => f.name)).toEqual(["Nested Copy"]));
    expect(tree(page).projects[2].folders[0].requests.map((r) => r.name)).toEqual(["Deep"]);
  });

  it("pastes a folder of one project into a folder of another, ending inside it", async () => {
    const page = await mountPage();
    act(() => page.current.actions.handleTreeAction("copy", { type: "folder", folderId: ids.users }));
    await act(async () => page.current.actions.handleTreeAction("paste", { type: "folder", folderId: ids.staff }));
    await waitFor(() => expect(folderNames(page, ids.staff)).toEqual(["Users Copy"]));
    expect(lastError()).toBeUndefined();
  });

  it("a paste stopped at a failing step says so and reloads the tree to show what was made", async () => {
    const page = await mountPage();
    act(() => page.current.actions.handleTreeAction("copy", { type: "folder", folderId: ids.nested }));
    await failNext(422, "/duplicate", "The folder could not be copied.");
    await act(async () => page.current.actions.handleTreeAction("paste", { type: "workspace" }));
    await waitFor(() => expect(lastError()).toBe("The folder could not be copied."));
    // The project made before the failing step shows, without live sync.
    await waitFor(() => expect(tree(page).projects.map((p) => p.name)).toContain("Nested"));
    expect(successes).not.toHaveBeenCalledWith("Pasted");
  });
});

describe("the action menu", () => {
  it.each([
    ["new-request", "Add a folder to this project first."],
    ["new-folder", null],
  ])("%s", async (action, message) => {
    const page = await mountPage();
    if (action === "new-request") {
      const empty = idOf(await api.createWorkspaceProject(ids.workspaceId, { name: "Empty" }));
      await act(() => page.current.c.refetch());
      act(() => page.current.actions.handleTreeAction("new-request", { type: "project", projectId: empty }));
      expect(lastError()).toBe(message);
    } else {
      act(() => page.current.actions.handleTreeAction("new-folder", { type: "workspace" }));
      expect(page.current.actions.namePromptTarget).toEqual({ kind: "folder", projectId: ids.shop });
      expect(page.current.actions.namePromptConfig).toMatchObject({ title: "New folder", initialValue: "New Folder", submitLabel: "Create folder" });
    }
  });

  it("pre-fills a duplicate's name from the tree, or 'Request (copy)' when the request vanished", async () => {
    const page = await mountPage();
    act(() => page.current.actions.handleTreeAction("duplicate", { type: "request", requestId: ids.list, folderId: ids.users }));
    expect(page.current.actions.namePromptConfig?.initialValue).toBe("List (copy)");
    act(() => page.current.actions.setNamePromptTarget({ kind: "duplicate-request", folderId: ids.users, requestId: 999999 }));
    expect(page.current.actions.namePromptConfig?.initialValue).toBe("Request (copy)");
  });

  it("New Request on a project goes into its first top-level folder", async () => {
    const page = await mountPage();
    await act(async () => page.current.actions.handleTreeAction("new-request", { type: "project", projectId: ids.shop }));
    await waitFor(() => expect(successes).toHaveBeenCalledWith("Request created"));
    expect(findFolder(tree(page), ids.users)?.requests.map((r) => r.name)).toContain("Users");
  });
});
