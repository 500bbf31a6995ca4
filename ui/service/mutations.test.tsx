import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { reloadCredentialCopy, writeCredential } from "../shell/credential_store";
import { errorText } from "./api_client";
import * as m from "./mutations";
import { normaliseWorkspace } from "./normalisers";
import { useAppVersions, useExampleDetail, useMemberProfile, useMyInvitations, useWorkspaceDetail, useWorkspaces } from "./queries";
import {
  exampleQueryKey,
  memberProfileQueryKey,
  myInvitationsQueryKey,
  workspaceInvitationsQueryKey,
  workspaceQueryKey,
  workspacesQueryKey,
} from "./query_keys";
import type { Workspace } from "./records";
import { restoreService, serve as serveFake, type Answer, type Handler, type SeenCall } from "./testing/fake_service";

let calls: SeenCall[] = [];
const serve = (handler: Handler) => void (calls = serveFake(handler));
const ok = (data: unknown = null) => ({ status: 200, data: { status: true, data } });

let client: QueryClient;
const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;

const tree = {
  id: 5,
  projects: [
    {
      id: 1,
      folders: [
        { id: 10, requests: [{ id: 12, name: "A", body: "", examples: [{ id: 70, name: "E" }] }] },
        { id: 20, requests: [] },
      ],
    },
  ],
};
const cachedTree = () => client.getQueryData<Workspace>(workspaceQueryKey(5))!;
const invalidated = (key: readonly unknown[]) => client.getQueryState(key)?.isInvalidated ?? false;
const seed = (key: readonly unknown[], data: unknown) => client.setQueryData(key, data);

beforeEach(() => {
  sessionStorage.clear();
  reloadCredentialCopy();
  client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  seed(workspaceQueryKey(5), normaliseWorkspace(tree));
});
afterEach(() => restoreService());

async function run<A>(hook: () => { mutateAsync: (arg: A) => Promise<unknown> }, arg: A) {
  const { result } = renderHook(hook, { wrapper });
  let outcome: unknown;
  await act(async () => {
    outcome = await result.current.mutateAsync(arg).catch((failure: unknown) => ({ failed: errorText(failure) }));
  });
  return outcome;
}

describe("queries wait for a stored session", () => {
  it("stay idle without a session and load once one is stored", async () => {
    serve(() => ok({ workspaces: [{ id: 1 }], invited_workspaces: [] }));
    const { result, rerender } = renderHook(() => useWorkspaces(), { wrapper });
    expect(result.current.fetchStatus).toBe("idle");
    expect(calls).toEqual([]);
    await writeCredential("memberSession", JSON.stringify({ member_token: "t" }));
    rerender();
    await waitFor(() => expect(result.current.data?.workspaces).toEqual([{ id: 1 }]));
  });

  it("fill absent answers and need their ids", async () => {
    await writeCredential("memberSession", JSON.stringify({ member_token: "t" }));
    serve(() => ok(undefined));
    const invitations = renderHook(() => useMyInvitations(), { wrapper }).result;
    await waitFor(() => expect(invitations.current.data).toEqual([]));
    const detail = renderHook(() => useWorkspaceDetail(undefined), { wrapper }).result;
    const example = renderHook(() => useExampleDetail(1, null), { wrapper }).result;
    expect([detail.current.fetchStatus, example.current.fetchStatus]).toEqual(["idle", "idle"]);
    expect(calls.map((c) => c.url)).toEqual(["/invitations"]);
  });

  it("the release list reads null as an empty list and keeps the last good list on a failed refetch", async () => {
    await writeCredential("memberSession", JSON.stringify({ member_token: "t" }));
    serve(() => ok(null));
    const { result } = renderHook(() => useAppVersions(), { wrapper });
    await waitFor(() => expect(result.current.data).toEqual([]));
    restoreService();
    serve(() => ok([{ version: "1.0.8", status: "latest" }]));
    await act(async () => void (await result.current.refetch()));
    await waitFor(() => expect(result.current.data).toEqual([{ version: "1.0.8", status: "latest" }]));
    restoreService();
    serve(() => ({ status: 500, data: { status: false, message: "Down" } }));
    let outcome: unknown;
    await act(async () => void (outcome = await result.current.refetch()));
    expect((outcome as { isError: boolean }).isError).toBe(true);
    expect(result.current.data).toEqual([{ version: "1.0.8", status: "latest" }]);
    // One retry after the failure, then the error; the list stays.
    expect(calls.map((c) => c.url)).toEqual(["/appVersions", "/appVersions"]);
  });

  it("the profile query fails with the call's message", async () => {
    await writeCredential("memberSession", JSON.stringify({ member_token: "t" }));
    serve(() => ({ status: 200, data: { status: true, data: {} } }));
    const { result } = renderHook(() => useMemberProfile(), { wrapper });
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect((result.current.error as Error).message).toBe("Could not parse member info");
    expect(client.getQueryData(memberProfileQueryKey)).toBeUndefined();
  });
});

describe("mutation guards", () => {
  it.each<[string, () => { mutateAsync: (a: never) => Promise<unknown> }, unknown, string]>([
    ["request id as text", () => m.useUpdateRequest(5), { folderId: 10, requestId: "12", name: "x" }, m.INVALID_REQUEST_ID],
    ["request id with a fraction", () => m.useDeleteRequest(5), { folderId: 10, requestId: 1.5 }, m.INVALID_REQUEST_ID],
    ["project without a workspace", () => m.useCreateProject(null), { name: "P" }, "No workspace selected"],
    ["import without a workspace", () => m.useImportCollection(undefined), {}, "No workspace selected"],
    ["variable without a project", () => m.useCreateEnvironmentVariable(5, null), { name: "a", value: "b" }, "No project selected"],
  ])("%s fails before any call", async (_name, hook, arg, message) => {
    serve(() => ok());
    expect(await run(hook, arg as never)).toEqual({ failed: message });
    expect(calls).toEqual([]);
  });
});

describe("what each mutation does to the cache", () => {
  it("creating a request inserts the carried record; without one nothing changes", async () => {
    serve(() => ok({ request: { id: "13", name: "B", order: 3 } }));
    await run(() => m.useCreateRequest(5), { folderId: 20, name: "B" });
    expect(cachedTree().projects[0].folders[1].requests.map((r) => r.id)).toEqual([13]);
    restoreService();
    serve(() => ok({ message: "queued" }));
    await run(() => m.useCreateRequest(5), { folderId: 20, name: "C" });
    expect(cachedTree().projects[0].folders[1].requests.map((r) => r.id)).toEqual([13]);
  });

  it("a hook made without a workspace changes nothing in the cache", async () => {
    serve(() => ok({ id: 30, name: "F" }));
    await run(() => m.useCreateFolder(undefined), { projectId: 1, name: "F" });
    expect(calls).toHaveLength(1);
    expect(cachedTree().projects[0].folders).toHaveLength(2);
  });

  it("updating a request in its own folder merges in place and keeps the sent comments and auth", async () => {
    seed(exampleQueryKey(12, 70), { id: 70 });
    serve(() => ok({ id: 12, name: "Saved", body: '{"a":1}', auth_type: "bearer", auth: null }));
    const sent = { folderId: 10, requestId: 12, folder_id: 10, name: "Saved", body: '{\n  // c\n  "a": 1\n}', auth_type: "bearer", auth: '{"token":"t"}', auth_send: "header" };
    await run(() => m.useUpdateRequest(5), sent);
    expect(calls[0]).toMatchObject({ method: "PATCH", url: "/folder/10/requests/12" });
    expect(calls[0].body).not.toHaveProperty("folderId");
    expect(cachedTree().projects[0].folders[0].requests[0]).toMatchObject({
      name: "Saved",
      body: sent.body,
      auth: '{"token":"t"}',
      auth_send: "header",
    });
    expect(invalidated(exampleQueryKey(12, 70))).toBe(false);
  });

  it("moving a request to another folder refreshes its examples", async () => {
    seed(exampleQueryKey(12, 70), { id: 70 });
    serve(() => ok(null));
    await run(() => m.useUpdateRequest(5), { folderId: 10, requestId: 12, folder_id: 20 });
    expect(cachedTree().projects[0].folders[1].requests.map((r) => r.id)).toEqual([12]);
    expect(invalidated(exampleQueryKey(12, 70))).toBe(true);
  });

  it("a duplicated request goes into the folder the answer names", async () => {
    serve(() => ok({ id: 14, folderId: "20" }));
    await run(() => m.useDuplicateRequest(5), { folderId: 10, requestId: 12, folder_id: 10 });
    expect(cachedTree().projects[0].folders[1].requests.map((r) => r.id)).toEqual([14]);
  });

  it("updating an example stores the merged example in the tree and as its detail", async () => {
    serve(() => ({ status: 200, data: { data: { id: 70, name: "Served", response: "old" } } }));
    await run(() => m.useUpdateExample(5), { requestId: 12, exampleId: 70, name: "Sent", response: "new" });
    expect(cachedTree().projects[0].folders[0].requests[0].examples[0]).toMatchObject({ name: "Sent", response: "new" });
    expect(client.getQueryData(exampleQueryKey(12, 70))).toMatchObject({ id: 70, name: "Sent", response: "new" });
  });

  it("moving an example refreshes only its detail under the new request", async () => {
    seed(exampleQueryKey(12, 70), { id: 70, old: true });
    seed(exampleQueryKey(13, 70), { id: 70 });
    seed(workspaceQueryKey(5), normaliseWorkspace({ ...tree, projects: [{ id: 1, folders: [{ id: 10, requests: [tree.projects[0].folders[0].requests[0], { id: 13 }] }] }] }));
    serve(() => ({ status: 200, data: { data: { id: 70 } } }));
    await run(() => m.useUpdateExample(5), { requestId: 12, exampleId: 70, request_id: 13 });
    const requests = cachedTree().projects[0].folders[0].requests;
    expect(requests.map((r) => r.examples.map((e) => e.id))).toEqual([[], [70]]);
    expect(client.getQueryData(exampleQueryKey(12, 70))).toEqual({ id: 70, old: true });
    expect(invalidated(exampleQueryKey(12, 70))).toBe(false);
    expect(invalidated(exampleQueryKey(13, 70))).toBe(true);
  });

  it("deleting an example drops its cached detail", async () => {
    seed(exampleQueryKey(12, 70), { id: 70 });
    serve(() => ({ status: 200, data: { status: true } }));
    await run(() => m.useDeleteExample(5), { requestId: 12, exampleId: 70 });
    expect(cachedTree().projects[0].folders[0].requests[0].examples).toEqual([]);
    expect(client.getQueryState(exampleQueryKey(12, 70))).toBeUndefined();
  });

  // Project 1 of the seeded tree: [folder id, [[request id, example ids]], child folder ids].
  const outline = () =>
    cachedTree().projects[0].folders.map((f) => [
      f.id,
      f.requests.map((r) => [r.id, r.examples.map((e) => e.id)]),
      f.children.map((c) => c.id),
    ]);
  const nested = {
    id: 5,
    projects: [{ id: 1, folders: [{ id: 10, requests: [{ id: 12, examples: [{ id: 70 }] }], children: [{ id: 11 }] }, { id: 20 }] }],
  };

  it.each<[string, () => { mutateAsync: (a: never) => Promise<unknown> }, unknown, unknown, string, unknown[]]>([
    [
      "a created folder joins its project",
      () => m.useCreateFolder(5),
      { projectId: 1, name: "F" },
      { status: true, data: { folder: { id: "30", name: "F" } } },
      "POST /project/1/folders",
      [[10, [[12, [70]]], [11]], [20, [], []], [30, [], []]],
    ],
    [
      "a created child folder goes under its parent",
      () => m.useCreateChildFolder(5),
      { folderId: 20, name: "C" },
      { status: true, data: { id: 31, name: "C" } },
      "POST /folder/20/children",
      [[10, [[12, [70]]], [11]], [20, [], [31]]],
    ],
    [
      "a deleted child folder leaves its parent",
      () => m.useDeleteChildFolder(5),
      { folderId: 10, childId: 11 },
      { status: true },
      "DELETE /folder/10/children/11",
      [[10, [[12, [70]]], []], [20, [], []]],
    ],
    [
      "a deleted top folder leaves its project",
      () => m.useDeleteFolder(5),
      { projectId: 1, folderId: 20 },
      { status: true },
      "DELETE /project/1/folders/20",
      [[10, [[12, [70]]], [11]]],
    ],
    [
      "a deleted request leaves its folder",
      () => m.useDeleteRequest(5),
      { folderId: 10, requestId: 12 },
      { status: true },
      "DELETE /folder/10/requests/12",
      [[10, [], [11]], [20, [], []]],
    ],
    [
      "a created example joins its request",
      () => m.useCreateExample(5),
      { requestId: 12, name: "N" },
      { data: { id: 71, name: "N" } },
      "POST /request/12/examples",
      [[10, [[12, [70, 71]]], [11]], [20, [], []]],
    ],
    [
      "a duplicated example joins the request",
      () => m.useDuplicateExample(5),
      { requestId: 12, exampleId: 70, name: "Copy", request_id: 12 },
      { data: { example: { id: 72, name: "Copy" } } },
      "POST /request/12/examples/70/duplicate",
      [[10, [[12, [70, 72]]], [11]], [20, [], []]],
    ],
  ])("%s", async (_name, hook, arg, answer, call, after) => {
    seed(workspaceQueryKey(5), normaliseWorkspace(nested));
    serve(() => ({ status: 200, data: answer }));
    await run(hook, arg as never);
    expect(calls.map((c) => `${c.method} ${c.url}`)).toEqual([call]);
    expect(outline()).toEqual(after);
    expect(invalidated(workspaceQueryKey(5))).toBe(false);
  });

  it("exporting a project resolves to the export object and changes nothing", async () => {
    const exported = { info: { name: "Shop" }, item: [] };
    serve(() => ({ status: 200, data: exported }));
    const before = cachedTree();
    expect(await run(() => m.useExportProject(5), 1)).toEqual(exported);
    expect(calls.map((c) => `${c.method} ${c.url}`)).toEqual(["GET /workspace/5/projects/1/export"]);
    expect(cachedTree()).toBe(before);
  });

  it.each<[string, () => { mutateAsync: (a: never) => Promise<unknown> }, unknown, (readonly unknown[])[]]>([
    ["create project refreshes the tree", () => m.useCreateProject(5), { name: "P", color: "#f00" }, [workspaceQueryKey(5)]],
    ["rename project refreshes the tree", () => m.useUpdateProject(5), { projectId: 1, name: "Q" }, [workspaceQueryKey(5)]],
    ["delete project refreshes the tree", () => m.useDeleteProject(5), 1, [workspaceQueryKey(5)]],
    ["folder rename refreshes the tree", () => m.useUpdateFolder(5), { projectId: 1, folderId: 10, name: "N" }, [workspaceQueryKey(5)]],
    ["child folder rename refreshes the tree", () => m.useUpdateChildFolder(5), { folderId: 10, childId: 11, name: "N" }, [workspaceQueryKey(5)]],
    ["folder move leaves the tree to its live event", () => m.useUpdateFolder(5), { projectId: 1, folderId: 10, parent_id: 20, project_id: 1 }, []],
    ["duplicate folder refreshes the tree", () => m.useDuplicateFolder(5), { projectId: 1, folderId: 10, parent_id: null }, [workspaceQueryKey(5)]],
    ["duplicate child folder refreshes the tree", () => m.useDuplicateChildFolder(5), { folderId: 10, childId: 11, parent_id: 20 }, [workspaceQueryKey(5)]],
    ["a request copy without a carried record refreshes the tree", () => m.useDuplicateRequest(5), { folderId: 10, requestId: 12, folder_id: 20 }, [workspaceQueryKey(5)]],
    ["an example copy without a carried record refreshes the tree", () => m.useDuplicateExample(5), { requestId: 12, exampleId: 70, name: "C", request_id: 12 }, [workspaceQueryKey(5)]],
    ["an import refreshes the tree", () => m.useImportCollection(5), { info: { name: "I" }, item: [] }, [workspaceQueryKey(5)]],
    ["variables refresh the tree", () => m.useDeleteEnvironmentVariable(5, 1), 3, [workspaceQueryKey(5)]],
    ["invitations refresh the workspace's invitations", () => m.useInviteMember(5), { mobile: "0912" }, [workspaceInvitationsQueryKey(5)]],
    ["a new workspace refreshes the list", () => m.useCreateWorkspace(), { name: "W" }, [workspacesQueryKey]],
    ["workspace rename refreshes the list", () => m.useUpdateWorkspace(), { id: 5, name: "W" }, [workspacesQueryKey]],
    ["a deleted workspace refreshes the list", () => m.useDeleteWorkspace(), 5, [workspacesQueryKey]],
    ["a revoked invitation refreshes the workspace's invitations", () => m.useRevokeInvitation(5), 3, [workspaceInvitationsQueryKey(5)]],
    ["a referral changes nothing", () => m.useApplyReferral(), { mobile: "0912", referral_code: "FRIEND" }, []],
    ["an invitation answer refreshes both lists", () => m.useRespondToInvitation(), { invitationId: 2, status: "accepted" }, [myInvitationsQueryKey, workspacesQueryKey]],
  ])("%s", async (_name, hook, arg, keys) => {
    const all = [workspaceQueryKey(5), workspaceInvitationsQueryKey(5), workspacesQueryKey, myInvitationsQueryKey];
    for (const key of all.slice(1)) seed(key, []);
    serve(() => ok());
    await run(hook, arg as never);
    const expectInvalid = (key: readonly unknown[]) =>
      keys.some((k) => JSON.stringify(key.slice(0, k.length)) === JSON.stringify(k));
    expect(all.map(invalidated)).toEqual(all.map(expectInvalid));
  });

  it("a mutation that ends after a workspace switch edits the tree it was started for", async () => {
    seed(workspaceQueryKey(6), normaliseWorkspace({ ...tree, id: 6 }));
    let answer = (_: Answer) => {};
    serve(() => new Promise<Answer>((resolve) => (answer = resolve)));
    const { result, rerender } = renderHook(({ id }) => m.useDeleteFolder(id), { wrapper, initialProps: { id: 5 } });
    let done: Promise<unknown> = Promise.resolve();
    act(() => void (done = result.current.mutateAsync({ projectId: 1, folderId: 20 })));
    await waitFor(() => expect(calls).toHaveLength(1));
    rerender({ id: 6 });
    await act(async () => {
      answer(ok());
      await done;
    });
    const folderIds = (id: number) => client.getQueryData<Workspace>(workspaceQueryKey(id))!.projects[0].folders.map((f) => f.id);
    expect([folderIds(5), folderIds(6)]).toEqual([[10], [10, 20]]);
  });

  it("a failed mutation changes nothing and surfaces the service's text", async () => {
    serve(() => ({ status: 422, data: { status: false, message: "Nope" } }));
    const before = cachedTree();
    expect(await run(() => m.useDeleteFolder(5), { projectId: 1, folderId: 10 })).toEqual({ failed: "Nope" });
    expect(cachedTree()).toBe(before);
    expect(calls).toHaveLength(1);
  });
});
