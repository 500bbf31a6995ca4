// @vitest-environment node
// Every endpoint against the local stand-in of the service: the paths, bodies and
// answer shapes the front end relies on, read back through the normalisers.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ServiceApiClient } from "./api_client";
import * as api from "./endpoints";
import { fetchMemberProfile } from "./login_calls";
import { positiveIdOf, resourceOf } from "./normalisers";

type Standin = { origin: string; apiBaseUrl: string; close(): Promise<void> };
let standin: Standin;
let token = "tok-owner";

beforeAll(async () => {
  // A plain module outside the front end; its path is kept in a variable so the type
  // checker does not look for its declarations.
  const serverModule = new URL("../../tests/standin/server.mjs", import.meta.url).href;
  const { startStandin } = (await import(/* @vite-ignore */ serverModule)) as {
    startStandin(o: object): Promise<Standin>;
  };
  standin = await startStandin({ port: 0, log: () => {} });
  ServiceApiClient.defaults.baseURL = standin.apiBaseUrl;
  // This environment has no credential store; the bearer is set here instead.
  ServiceApiClient.interceptors.request.use((config) => {
    config.headers.set("Authorization", `Bearer ${token}`);
    return config;
  });
  await fetch(`${standin.origin}/__test/seed`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({
      users: [
        { mobile: "09120000001", name: "Owner", token: "tok-owner" },
        { mobile: "09120000002", name: "Guest", token: "tok-guest" },
      ],
    }),
  });
});
afterAll(() => standin.close());

const idOf = (answer: unknown) => {
  const id = positiveIdOf(answer);
  expect(id).not.toBeNull();
  return id!;
};

describe("endpoints against the stand-in", () => {
  it("build, change and read back a workspace tree", async () => {
    await api.createWorkspace({ name: "Team" });
    const list = await api.fetchWorkspaces();
    const workspaceId = Number(list!.workspaces[0].id);
    await api.updateWorkspace(workspaceId, { name: "Team A" });

    const projectId = idOf(await api.createWorkspaceProject(workspaceId, { name: "Shop", color: "#f60" }));
    await api.updateWorkspaceProject(workspaceId, projectId, { name: "Store" });
    const topId = idOf(await api.createFolder(projectId, { name: "Orders" }));
    const childId = idOf(await api.createChildFolder(topId, { name: "Nested" }));
    const spareId = idOf(await api.createFolder(projectId, { name: "Spare" }));
    await api.updateChildFolder(topId, childId, { name: "Deep" });

    const payload = {
      name: "List",
      method: "POST",
      url: "https://api.test/\\{\\{id\\}\\}",
      params: "[]",
      headers: '[{"key":"A","value":"1","order":1,"status":1}]',
      body_type: "json",
      body: '{\n  // note\n  "a": 1\n}',
      auth_type: "bearer_token",
      auth: '{"token":"t"}',
      auth_send: "header",
    };
    const first = resourceOf(await api.createRequest(childId, payload))!;
    const secondId = idOf(await api.createRequest(childId, { ...payload, name: "Second" }));
    await api.reorderFolderRequests(childId, [secondId, Number(first.id)]);
    const copyId = idOf(await api.duplicateRequest(childId, secondId, { folder_id: spareId, name: "Copy" }));
    expect(resourceOf(await api.updateRequest(spareId, copyId, { name: "Copied" }))).toMatchObject({ name: "Copied" });

    const exampleId = idOf(await api.createExample(Number(first.id), { name: "Ok", method: "POST", url: "", response: "{}", response_info: '{"status":201}' }));
    expect(await api.fetchExample(Number(first.id), exampleId)).toMatchObject({ id: exampleId, response_info: '{"status":201}' });
    const exampleCopy = idOf(await api.duplicateExample(Number(first.id), exampleId, { name: "Ok 2", request_id: Number(first.id) }));
    await api.updateExample(Number(first.id), exampleCopy, { request_id: secondId });

    const variableId = idOf(await api.createEnvironmentVariable(projectId, { name: "host", value: "a" }));
    await api.updateEnvironmentVariable(projectId, variableId, { name: "host", value: "b" });

    const tree = (await api.fetchWorkspaceDetail(workspaceId))!;
    expect(tree).toMatchObject({ id: workspaceId, name: "Team A" });
    const project = tree.projects[0];
    expect(project).toMatchObject({ id: projectId, name: "Store", environments: [{ id: variableId, name: "host", value: "b" }] });
    expect(project.folders.map((f) => f.name)).toEqual(["Orders", "Spare"]);
    const deep = project.folders[0].children[0];
    expect(deep.name).toBe("Deep");
    expect(deep.requests.map((r) => [r.id, r.name])).toEqual([
      [secondId, "Second"],
      [Number(first.id), "List"],
    ]);
    const saved = deep.requests[1];
    expect(saved).toMatchObject({ url: "https://api.test/{{id}}", body: payload.body, auth: payload.auth, headers: payload.headers });
    expect(saved.examples.map((e) => e.id)).toEqual([exampleId]);
    expect(deep.requests[0].examples.map((e) => e.id)).toEqual([exampleCopy]);
    expect(project.folders[1].requests.map((r) => r.name)).toEqual(["Copied"]);

    await api.updateFolder(projectId, spareId, { parent_id: childId, project_id: projectId });
    const folderCopy = idOf(await api.duplicateChildFolder(childId, spareId, { parent_id: null }));
    idOf(await api.duplicateFolder(projectId, topId, { parent_id: null }));
    await api.deleteExample(secondId, exampleCopy);
    await api.deleteRequest(childId, secondId);
    await api.deleteChildFolder(childId, spareId);
    await api.deleteFolder(projectId, folderCopy);
    await api.deleteEnvironmentVariable(projectId, variableId);
    const after = (await api.fetchWorkspaceDetail(workspaceId))!;
    expect(after.projects[0].folders.map((f) => f.name)).toEqual(["Orders", "Orders Copy"]);
    expect(after.projects[0].folders[0].children[0].requests.map((r) => r.id)).toEqual([Number(first.id)]);
    expect(after.projects[0].environments).toEqual([]);

    const exported = (await api.fetchProjectExport(workspaceId, projectId)) as { info: { name: string }; item: unknown[] };
    expect(exported.info.name).toBe("Store");
    await api.importCollection(workspaceId, { info: { name: "Imported" }, item: [{ name: "Ping", request: { method: "get", url: "http://127.0.0.1/" } }] });
    expect((await api.fetchWorkspaceDetail(workspaceId))!.projects.map((p) => p.name)).toEqual(["Store", "Imported"]);

    await api.inviteMember(workspaceId, { mobile: "09120000002" });
    const sent = await api.fetchWorkspaceInvitations(workspaceId);
    expect(sent!.map((i) => [i.status, i.user.mobile])).toEqual([["pending", "09120000002"]]);
    token = "tok-guest";
    const received = await api.fetchMyInvitations();
    expect(received!.map((i) => i.workspace)).toEqual(["Team A"]);
    await api.respondToInvitation(received![0].id, "accepted");
    expect((await api.fetchWorkspaces())!.invited_workspaces.map((w) => w.id)).toEqual([workspaceId]);
    await api.applyReferral({ mobile: "09120000002", referral_code: "FRIEND-1" });
    expect(await fetchMemberProfile()).toEqual({ status: true, message: "OK", data: { name: "Guest", mobile: "09120000002" } });
    token = "tok-owner";
    await api.revokeInvitation(workspaceId, sent![0].id);
    await api.deleteWorkspaceProject(workspaceId, projectId);
    await api.deleteWorkspace(workspaceId);
    expect((await api.fetchWorkspaces())!.workspaces).toEqual([]);
    expect(await api.fetchAppVersions()).toEqual([]);
  });
});
