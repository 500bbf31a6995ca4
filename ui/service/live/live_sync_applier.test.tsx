import { QueryClient, QueryClientProvider, useQuery } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { exampleToEditorRequest, toEditorRequest } from "../../request/stored_request";
import { TabsStore } from "../../workspace/tabs/tabs_store";
import { cancelTabSyncRuns } from "../../workspace/tabs/tab_sync_runs";
import { useTabSync } from "../../workspace/tabs/useTabSync";
import { findRequest } from "../../workspace/tree_helpers";
import { setReorderController } from "../../workspace/tree/request_reorder";
import { normaliseWorkspace } from "../normalisers";
import { exampleQueryKey, workspaceQueryKey, workspacesQueryKey } from "../query_keys";
import type { Folder, Workspace, WorkspaceList } from "../records";
import { restoreService, serve } from "../testing/fake_service";
import { LiveSyncApplier } from "./live_sync_applier";

// Workspace 1 "Team"
//   project 1 "Shop" (variable 5 host=a): folder 10 "Orders" { 100 "List" [example 900], 101 "Get" }
//                                          └ folder 11 "Old" { }
//                                          folder 20 "Writes" { 200 "Create" }
//   project 2 "Admin": folder 30 "Users" { 300 "Me" }
function rawTree() {
  return {
    id: 1,
    name: "Team",
    slug: "team",
    projects: [
      {
        id: 1,
        name: "Shop",
        environments: [{ id: 5, name: "host", value: "a" }],
        folders: [
          {
            id: 10,
            name: "Orders",
            children: [{ id: 11, name: "Old", children: [], requests: [] }],
            requests: [
              { id: 100, name: "List", order: 0, method: "GET", url: "http://x/orders", examples: [{ id: 900, name: "Ok" }] },
              { id: 101, name: "Get", order: 1, method: "GET", url: "http://x/orders/1" },
            ],
          },
          { id: 20, name: "Writes", requests: [{ id: 200, name: "Create", order: 0, method: "POST", url: "http://x/orders" }] },
        ],
      },
      { id: 2, name: "Admin", folders: [{ id: 30, name: "Users", requests: [{ id: 300, name: "Me", order: 0 }] }] },
    ],
  };
}

/** The tree in one line: projects, variables, folders, requests in order, examples. */
function sketch(tree: Workspace | undefined | null): string {
  if (!tree) return "(none)";
  const folder = (f: Folder): string => {
    const requests = f.requests.map((r) => `${r.id} ${r.name}${r.examples.length ? `[${r.examples.map((e) => `${e.id} ${e.name}`).join(",")}]` : ""}`);
    const children = f.children.map(folder);
    return `${f.id} ${f.name}{${[...requests, ...children].join("; ")}}`;
  };
  const projects = tree.projects.map((p) => {
    const vars = p.environments.length ? `(${p.environments.map((v) => `${v.id} ${v.name}=${v.value}`).join(",")})` : "";
    return `P${p.id} ${p.name}${vars}: ${p.folders.map(folder).join(" ")}`;
  });
  return [tree.name, ...projects].join(" | ");
}

const BEFORE =
  "Team | P1 Shop(5 host=a): 10 Orders{100 List[900 Ok]; 101 Get; 11 Old{}} 20 Writes{200 Create} | P2 Admin: 30 Users{300 Me}";
const edit = (from: string, to: string) => {
  if (!BEFORE.includes(from)) throw new Error(`fixture lacks ${from}`);
  return BEFORE.replace(from, to);
};

let client: QueryClient;
const tree = () => client.getQueryData<Workspace>(workspaceQueryKey(1));

beforeEach(() => {
  client = new QueryClient();
  client.setQueryData(workspaceQueryKey(1), normaliseWorkspace(rawTree()));
  client.setQueryData<WorkspaceList>(workspacesQueryKey, {
    workspaces: [{ id: 1, name: "Team", slug: "team" } as never],
    invited_workspaces: [{ id: 1, name: "Team" } as never],
  });
});
afterEach(() => setReorderController(null));

describe("LiveSyncApplier on the tree", () => {
  it.each<[string, unknown, string]>([
    ["project.created", { project: { id: 3, name: "New" } }, `${BEFORE} | P3 New: `],
    ["project.created", { project: { id: 2, name: "Admin again" } }, BEFORE],
    ["project.updated", { project: { id: 2, name: "Staff" } }, edit("P2 Admin", "P2 Staff")],
    ["project.deleted", { project: { id: 2 } }, BEFORE.replace(" | P2 Admin: 30 Users{300 Me}", "")],
    ["project.deleted", { id: 2 }, BEFORE.replace(" | P2 Admin: 30 Users{300 Me}", "")],
    ["folder.created", { folder: { id: 12, name: "Sub", parent_id: 30, project_id: 1 } }, edit("30 Users{300 Me}", "30 Users{300 Me; 12 Sub{}}")],
    ["folder.created", { folder: { id: 12, name: "Top", parent_id: null, project_id: 2 } }, edit("30 Users{300 Me}", "30 Users{300 Me} 12 Top{}")],
    ["folder.created", { folder: { id: 12, name: "Lost" } }, BEFORE],
    ["folder.updated", { folder: { id: 20, name: "Posts" } }, edit("20 Writes", "20 Posts")],
    ["folder.updated", { folder: { id: 11, name: "Moved", parent_id: null, project_id: 2 } }, edit("; 11 Old{}}", "}").replace("30 Users{300 Me}", "30 Users{300 Me} 11 Moved{}")],
    ["folder.deleted", { folder: { id: 11, project_id: 1, parent_id: 10 } }, edit("; 11 Old{}", "")],
    ["request.created", { request: { id: 201, name: "Delete", folder_id: 20, order: 1 } }, edit("200 Create}", "200 Create; 201 Delete}")],
    ["request.created", { request: { id: 200, name: "Create!", folder_id: 20, order: 0 } }, edit("200 Create", "200 Create!")],
    ["request.created", { request: { id: 201, name: "No folder" } }, BEFORE],
    ["request.updated", { request: { id: 101, name: "Fetch" } }, edit("101 Get", "101 Fetch")],
    ["request.updated", { request: { id: 101, name: "Get", folder_id: 20 } }, edit("; 101 Get", "").replace("200 Create", "200 Create; 101 Get")],
    ["request.deleted", { request: { id: 101, folder_id: 10 } }, edit("; 101 Get", "")],
    ["request.deleted", { request_id: 200 }, edit("200 Create", "")],
    ["requests.reordered", { reorder: { folder_id: 10, order: [101, "100"] } }, edit("100 List[900 Ok]; 101 Get", "101 Get; 100 List[900 Ok]")],
    ["requests.reordered", { reorder: { folder_id: 10, order: [] } }, BEFORE],
    ["example.created", { example: { id: 901, name: "Err", request_id: 101 } }, edit("101 Get", "101 Get[901 Err]")],
    ["example.updated", { example: { id: 900, name: "Fine" } }, edit("900 Ok", "900 Fine")],
    ["example.updated", { example: { id: 900, name: "Ok", request_id: 101 } }, edit("100 List[900 Ok]; 101 Get", "100 List; 101 Get[900 Ok]")],
    ["example.deleted", { example: { id: 900, request_id: 100 } }, edit("[900 Ok]", "")],
    ["example.deleted", { example_id: 900 }, edit("[900 Ok]", "")],
    ["environment.created", { environment: { id: 6, name: "port", value: "80", project_id: 2 } }, edit("P2 Admin", "P2 Admin(6 port=80)")],
    ["environment.created", { environment: { id: 5, name: "host", value: "b" } }, edit("host=a", "host=b")],
    ["environment.created", { environment: { id: 7, name: "nowhere", value: "" } }, BEFORE],
    ["environment.updated", { environment: { id: 5, name: "host", value: "c" } }, edit("host=a", "host=c")],
    ["environment.updated", { environment: { id: 8, name: "new", value: "x", project_id: 1 } }, BEFORE],
    ["environment.deleted", { environment: { id: 5 } }, edit("(5 host=a)", "")],
    ["workspace.updated", { workspace: { id: 99, name: "Crew" } }, edit("Team", "Crew")],
    [".request.updated", JSON.stringify({ data: JSON.stringify({ request: { id: 101, name: "Dotted" } }) }), edit("101 Get", "101 Dotted")],
    ["request.updated", { data: { model: { id: 101, name: "Model" } } }, edit("101 Get", "101 Model")],
    ["request.updated", "not json", BEFORE],
    ["no.such.event", { request: { id: 101, name: "x" } }, BEFORE],
  ])("%s %j", (event, payload, after) => {
    LiveSyncApplier(client, 1, event, payload);
    expect(sketch(tree())).toBe(after);
  });

  it("changes nothing when the cached tree is another workspace's", () => {
    LiveSyncApplier(client, 2, "request.updated", { request: { id: 101, name: "Other" } });
    expect(sketch(tree())).toBe(BEFORE);
  });

  it("leaves a folder alone while its own reorder is pending, and a new request there drops that reorder", () => {
    const cancelPending = vi.fn();
    setReorderController({ cancelPending, shouldSkipBroadcast: (folderId) => Number(folderId) === 10 });
    LiveSyncApplier(client, 1, "requests.reordered", { reorder: { folder_id: 10, order: [101, 100] } });
    expect(sketch(tree())).toBe(BEFORE);
    LiveSyncApplier(client, 1, "request.created", { request: { id: 102, name: "New", folder_id: 10, order: 2 } });
    expect(cancelPending).toHaveBeenCalledWith(10);
  });

  it("renames the workspace in the list, adds a created one once, and removes a deleted one with its tree", () => {
    LiveSyncApplier(client, 1, "workspace.updated", { workspace: { name: "Crew", slug: 7 } });
    let list = client.getQueryData<WorkspaceList>(workspacesQueryKey)!;
    expect(list.workspaces[0]).toMatchObject({ name: "Crew", slug: "7" });
    expect(list.invited_workspaces[0]).toMatchObject({ name: "Crew" });
    LiveSyncApplier(client, 1, "workspace.created", { workspace: { id: 4, name: "Fresh", created_at: "2026-01-01" } });
    LiveSyncApplier(client, 1, "workspace.created", { workspace: { id: 4, name: "Fresh" } });
    list = client.getQueryData<WorkspaceList>(workspacesQueryKey)!;
    expect(list.workspaces.map((w) => w.id)).toEqual([1, 4]);
    expect(list.workspaces[1]).toEqual({ id: 4, slug: "", name: "Fresh", created_at: "2026-01-01" });
    LiveSyncApplier(client, 1, "workspace.deleted", {});
    list = client.getQueryData<WorkspaceList>(workspacesQueryKey)!;
    expect(list.workspaces.map((w) => w.id)).toEqual([4]);
    expect(list.invited_workspaces).toEqual([]);
    expect(tree()).toBeUndefined();
  });

  it("refetches the tree on project.imported, and keeps an example's detail cache in step", () => {
    const invalidate = vi.spyOn(client, "invalidateQueries");
    LiveSyncApplier(client, 1, "project.imported", { project: { id: 9 } });
    expect(invalidate).toHaveBeenCalledWith({ queryKey: workspaceQueryKey(1), exact: true });
    client.setQueryData(exampleQueryKey(100, 900), { id: 900, name: "Ok", response: "{\"a\":1}" });
    LiveSyncApplier(client, 1, "example.updated", { example: { id: 900, name: "Fine" } });
    expect(client.getQueryData(exampleQueryKey(100, 900))).toMatchObject({ name: "Fine", response: "{\"a\":1}" });
  });
});

describe("LiveSyncApplier and the open tabs", () => {
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  // title:url:clean|dirty@folder, or ":draft" once the tab lost its request
  const tabs = () =>
    TabsStore.getState().tabs.map(
      (t) => `${t.title}:${t.request?.url}:${t.isDirty ? "dirty" : "clean"}${t.requestId ? `@${t.folderId}` : ":draft"}`,
    );

  function useHarness() {
    const { data, dataUpdatedAt } = useQuery({ queryKey: workspaceQueryKey(1), queryFn: () => tree()!, enabled: false });
    useTabSync(1, data, dataUpdatedAt, { clearInputHistory: () => {} });
  }

  function open(id: number, dirtyUrl?: string) {
    const found = findRequest(tree()!, id)!;
    const tabId = `t${id}`;
    TabsStore.getState().addTab({ id: tabId, title: String(found.request.name), request: toEditorRequest(found.request), requestId: id, folderId: found.folderId, projectId: 1, sourceExamples: found.request.examples });
    if (dirtyUrl) TabsStore.getState().updateTabRequest(tabId, { url: dirtyUrl });
  }

  function openExample(exampleId: number, requestId: number, dirtyUrl?: string) {
    const found = findRequest(tree()!, requestId)!;
    const example = found.request.examples.find((e) => e.id === exampleId)!;
    const tabId = `e${exampleId}`;
    const request = exampleToEditorRequest(example, String(found.request.method), String(found.request.url));
    TabsStore.getState().addTab({ id: tabId, title: String(example.name), request, requestId, exampleId, folderId: found.folderId, projectId: 1, sourceExamples: found.request.examples });
    if (dirtyUrl) TabsStore.getState().updateTabRequest(tabId, { url: dirtyUrl });
  }

  beforeEach(() => {
    vi.useFakeTimers();
    TabsStore.getState().reset();
  });
  afterEach(() => {
    cancelTabSyncRuns();
    restoreService();
    vi.useRealTimers();
  });

  it.each<[string, unknown, (raw: ReturnType<typeof rawTree>) => void, string[]]>([
    [
      "request.updated",
      { request: { id: 100, name: "Listing", url: "http://x/v2/orders" } },
      (raw) => Object.assign(raw.projects[0].folders[0].requests[0], { name: "Listing", url: "http://x/v2/orders" }),
      ["Listing:http://x/v2/orders:clean@10", "Get:http://typed:dirty@10"],
    ],
    [
      "request.updated",
      { request: { id: 101, name: "Fetch", url: "http://x/other" } },
      (raw) => Object.assign(raw.projects[0].folders[0].requests[1], { name: "Fetch", url: "http://x/other" }),
      ["List:http://x/orders:clean@10", "Fetch:http://typed:dirty@10"],
    ],
    [
      "request.updated",
      { request: { id: 101, name: "Get", folder_id: 20 } },
      (raw) => {
        const [moved] = raw.projects[0].folders[0].requests.splice(1, 1);
        (raw.projects[0].folders[1].requests as unknown[]).push(moved);
      },
      ["List:http://x/orders:clean@10", "Get:http://typed:dirty@20"],
    ],
    [
      "request.created",
      { request: { id: 100, name: "List again", folder_id: 10, order: 0, method: "GET", url: "http://x/orders" } },
      (raw) => Object.assign(raw.projects[0].folders[0].requests[0], { name: "List again" }),
      ["List again:http://x/orders:clean@10", "Get:http://typed:dirty@10"],
    ],
    ["request.deleted", { request: { id: 100, folder_id: 10 } }, () => {}, ["Get:http://typed:dirty@10"]],
    ["request.deleted", { request: { id: 101, folder_id: 10 } }, () => {}, ["List:http://x/orders:clean@10", "Get:http://typed:dirty:draft"]],
    ["folder.deleted", { folder: { id: 10 } }, () => {}, ["Get:http://typed:dirty:draft"]],
    ["project.deleted", { project: { id: 2 } }, () => {}, ["List:http://x/orders:clean@10", "Get:http://typed:dirty@10"]],
  ])("%s %j", async (event, payload, serviceChange, after) => {
    const served = rawTree();
    serviceChange(served);
    serve(() => ({ status: 200, data: { status: true, data: served } }));
    open(100);
    open(101, "http://typed");
    renderHook(useHarness, { wrapper });
    act(() => LiveSyncApplier(client, 1, event, payload));
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(tabs()).toEqual(after);
  });
  it.each<[string, unknown, boolean, string[]]>([
    ["example.updated", { example: { id: 900, name: "Fine", request_id: 100 } }, false, ["List:http://x/orders:clean@10", "Fine:http://x/orders:clean@10"]],
    ["example.updated", { example: { id: 900, name: "Fine", request_id: 100 } }, true, ["List:http://x/orders:clean@10", "Fine:http://typed:dirty@10"]],
    ["example.deleted", { example: { id: 900, request_id: 100 } }, false, ["List:http://x/orders:clean@10"]],
    ["example.deleted", { example: { id: 900, request_id: 100 } }, true, ["List:http://x/orders:clean@10", "Ok:http://typed:dirty:draft"]],
  ])("example tab: %s %j (dirty %s)", async (event, payload, dirty, after) => {
    const served = rawTree();
    const list = served.projects[0].folders[0].requests[0] as { examples: { id: number; name: string }[] };
    list.examples = event === "example.updated" ? [{ id: 900, name: "Fine" }] : [];
    serve((call) =>
      call.url.includes("/example")
        ? { status: 200, data: { status: true, data: { id: 900, name: "Fine", request_id: 100 } } }
        : { status: 200, data: { status: true, data: served } },
    );
    open(100);
    openExample(900, 100, dirty ? "http://typed" : undefined);
    renderHook(useHarness, { wrapper });
    act(() => LiveSyncApplier(client, 1, event, payload));
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(tabs()).toEqual(after);
  });
});
