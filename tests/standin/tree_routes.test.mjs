// The stand-in's workspace content: the tree answer, stored texts kept as received,
// ids that are never reused, access checks on every path id, and the recorded events.

import { after, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { startStandin } from "./server.mjs";

let standin;
before(async () => {
  standin = await startStandin({ port: 0, log: () => {} });
});
after(() => standin.close());

async function call(method, path, { body, token, raw = false } = {}) {
  const r = await fetch(`${raw ? `${standin.origin}/__test` : standin.apiBaseUrl}${path}`, {
    method,
    headers: { "Content-Type": "application/json", ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await r.text();
  return { status: r.status, body: text ? JSON.parse(text) : null };
}
const control = (method, path, body) => call(method, path, { body, raw: true });

let owner;
let stranger;
let workspaceId;
const as = (token) => ({
  get: (path) => call("GET", path, { token }),
  post: (path, body = {}) => call("POST", path, { token, body }),
  patch: (path, body = {}) => call("PATCH", path, { token, body }),
  delete: (path) => call("DELETE", path, { token }),
});

beforeEach(async () => {
  await control("POST", "/reset");
  const seeded = await control("POST", "/seed", {
    users: [
      { mobile: "09120000001", token: "tok-owner" },
      { mobile: "09120000002", token: "tok-stranger" },
    ],
    workspaces: [{ name: "Team", owner: "09120000001" }],
  });
  workspaceId = seeded.body.data.workspaces[0].id;
  owner = as("tok-owner");
  stranger = as("tok-stranger");
});

async function buildTree() {
  const project = (await owner.post(`/workspace/${workspaceId}/projects`, { name: "Shop", color: "#f60" })).body.data;
  const top = (await owner.post(`/project/${project.id}/folders`, { name: "Orders" })).body.data;
  const child = (await owner.post(`/folder/${top.id}/children`, { name: "Nested" })).body.data;
  const stored = {
    name: "List",
    method: "POST",
    url: "https://api.test/\\{\\{x\\}\\}",
    params: '[{"key":"a","value":"1","order":1,"status":1}]',
    headers: "[]",
    body_type: "json",
    body: '{\n  // keep me\n  "a": 1\n}',
    auth_type: "bearer_token",
    auth: '{"token":"  spaced  "}',
    auth_send: "header",
  };
  const request = (await owner.post(`/folder/${child.id}/requests`, stored)).body.data;
  const second = (await owner.post(`/folder/${child.id}/requests`, { name: "Second" })).body.data;
  const example = (
    await owner.post(`/request/${request.id}/examples`, { name: "Ok", status: "200", response: '{"ok":true}', response_info: '{"status":200, "message":"OK"}' })
  ).body.data;
  return { project, top, child, request, second, example, stored };
}

describe("stand-in workspace content", () => {
  it("answers the whole tree with stored texts exactly as received", async () => {
    const t = await buildTree();
    const detail = (await owner.get(`/workspaces/${workspaceId}`)).body.data;
    const folder = detail.projects[0].folders[0].children[0];
    assert.equal(folder.id, t.child.id);
    assert.deepEqual(folder.requests.map((r) => r.id), [t.request.id, t.second.id]);
    const saved = folder.requests[0];
    for (const [key, value] of Object.entries(t.stored)) assert.equal(saved[key], value, key);
    assert.equal(saved.examples[0].response_info, '{"status":200, "message":"OK"}');
    const plain = await owner.get(`/request/${t.request.id}/examples/${t.example.id}`);
    assert.equal(plain.body.data.response, '{"ok":true}');
  });

  it("never reuses an id, also after a delete and a reset", async () => {
    const t = await buildTree();
    await owner.delete(`/folder/${t.child.id}/requests/${t.second.id}`);
    const next = (await owner.post(`/folder/${t.child.id}/requests`, { name: "Third" })).body.data;
    assert.ok(next.id > t.example.id);
    await control("POST", "/reset");
    const again = await control("POST", "/seed", { users: [{ mobile: "09120000003" }] });
    assert.ok(again.body.data.users[0].id > next.id);
  });

  it("routes the reorder before the request path and renumbers the folder", async () => {
    const t = await buildTree();
    const answer = await owner.patch(`/folder/${t.child.id}/requests/reorder`, { order: [t.second.id, 999] });
    assert.equal(answer.status, 200);
    const folder = (await owner.get(`/workspaces/${workspaceId}`)).body.data.projects[0].folders[0].children[0];
    assert.deepEqual(folder.requests.map((r) => [r.id, r.order]), [[t.second.id, 0], [t.request.id, 1]]);
  });

  it("checks every id in a path against the bearer's workspaces", async () => {
    const t = await buildTree();
    const cases = [
      ["GET", `/workspaces/${workspaceId}`, 403],
      ["PATCH", `/folder/${t.child.id}/requests/${t.request.id}`, 403],
      ["GET", `/request/${t.request.id}/examples/${t.example.id}`, 403],
      ["DELETE", `/project/${t.project.id}/folders/${t.top.id}`, 403],
      ["POST", `/project/${t.project.id}/environments`, 403],
      ["GET", `/workspace/${workspaceId}/invitations`, 403],
      ["GET", "/workspaces/999999", 404],
    ];
    for (const [method, path, status] of cases) {
      const answer = await call(method, path, { token: "tok-stranger", body: method === "GET" ? undefined : { name: "x" } });
      assert.equal(answer.status, status, `${method} ${path}`);
    }
    // Ids that exist but do not belong together are unknown.
    const other = (await owner.post(`/project/${t.project.id}/folders`, { name: "Other" })).body.data;
    assert.equal((await owner.delete(`/folder/${other.id}/requests/${t.request.id}`)).status, 404);
    assert.equal((await owner.delete(`/project/${t.project.id}/folders/${t.child.id}`)).status, 404);
    const second = (await owner.post("/workspaces", { name: "Second" })).body.data;
    assert.equal((await owner.patch(`/workspace/${second.id}/projects/${t.project.id}`, { name: "x" })).status, 404);
    assert.equal((await owner.get(`/workspace/${second.id}/projects/${t.project.id}/export`)).status, 404);
    assert.equal((await owner.patch(`/folder/${t.child.id}/requests/${t.request.id}`, { folder_id: 999999 })).status, 404);
    assert.equal((await stranger.get("/workspaces")).body.data.workspaces.length, 0);
  });

  it("opens the workspace to an invitee who accepts", async () => {
    await owner.post(`/workspace/${workspaceId}/invitations`, { mobile: "09120000002" });
    const received = (await stranger.get("/invitations")).body.data;
    assert.deepEqual(received.map((i) => [i.workspace, i.status]), [["Team", "pending"]]);
    assert.equal((await stranger.patch(`/invitations/${received[0].id}`, { status: "accepted" })).status, 200);
    assert.equal((await stranger.get(`/workspaces/${workspaceId}`)).status, 200);
    assert.deepEqual((await stranger.get("/workspaces")).body.data.invited_workspaces.map((w) => w.id), [workspaceId]);
    const sent = (await owner.get(`/workspace/${workspaceId}/invitations`)).body.data;
    assert.deepEqual(sent.map((i) => [i.status, i.user.mobile]), [["accepted", "09120000002"]]);
  });

  it("moves, duplicates and deletes folders with their contents", async () => {
    const t = await buildTree();
    await owner.patch(`/folder/${t.top.id}/children/${t.child.id}`, { parent_id: null, project_id: t.project.id });
    const copy = (await owner.post(`/project/${t.project.id}/folders/${t.child.id}/duplicate`, { parent_id: t.top.id })).body.data;
    let folders = (await owner.get(`/workspaces/${workspaceId}`)).body.data.projects[0].folders;
    assert.deepEqual(folders.map((f) => f.id), [t.top.id, t.child.id]);
    assert.equal(folders[0].children[0].id, copy.id);
    assert.equal(folders[0].children[0].requests.length, 2);
    assert.notEqual(folders[0].children[0].requests[0].id, t.request.id);
    assert.equal((await owner.patch(`/project/${t.project.id}/folders/${t.top.id}`, { parent_id: copy.id, project_id: t.project.id })).status, 422);
    await owner.delete(`/project/${t.project.id}/folders/${t.child.id}`);
    assert.equal((await owner.get(`/request/${t.request.id}/examples/${t.example.id}`)).status, 404);
    folders = (await owner.get(`/workspaces/${workspaceId}`)).body.data.projects[0].folders;
    assert.deepEqual(folders.map((f) => f.id), [t.top.id]);
  });

  it("copies a folder into itself or below itself once, keeping its request order", async () => {
    const t = await buildTree();
    await owner.patch(`/folder/${t.child.id}/requests/reorder`, { order: [t.second.id, t.request.id] });
    assert.equal((await owner.post(`/project/${t.project.id}/folders/${t.top.id}/duplicate`, { parent_id: t.top.id })).status, 200);
    assert.equal((await owner.post(`/folder/${t.top.id}/children/${t.child.id}/duplicate`, { parent_id: t.child.id })).status, 200);
    const detail = await owner.get(`/workspaces/${workspaceId}`);
    assert.equal(detail.status, 200);
    const shape = (f) => [f.name, f.requests.map((r) => r.name), f.children.map(shape)];
    const copied = ["Second", "List"];
    assert.deepEqual(shape(detail.body.data.projects[0].folders[0]), [
      "Orders",
      [],
      [
        ["Nested", copied, [["Nested Copy", copied, []]]],
        ["Orders Copy", [], [["Nested", copied, []]]],
      ],
    ]);
  });

  it("records the live event of every change", async () => {
    const t = await buildTree();
    await owner.patch(`/folder/${t.child.id}/requests/${t.request.id}`, { name: "Renamed" });
    await owner.patch(`/request/${t.request.id}/examples/${t.example.id}`, { name: "Still ok" });
    await owner.delete(`/workspace/${workspaceId}/projects/${t.project.id}`);
    const events = (await control("GET", "/live-events")).body;
    assert.deepEqual(
      events.map((e) => e.event),
      ["project.created", "folder.created", "folder.created", "request.created", "request.created", "example.created", "request.updated", "example.updated", "project.deleted"],
    );
    assert.ok(events.every((e) => e.channel === `private-workspace.${workspaceId}`));
    assert.equal(events[6].data.request.name, "Renamed");
  });

  it("records each change's event with the ids a listener places it by", async () => {
    const t = await buildTree();
    // [change, event, what of its data to read, expected]
    const changes = [
      [() => owner.patch(`/folder/${t.child.id}/requests/reorder`, { order: [t.second.id] }), "requests.reordered", (d) => [d.reorder.folder_id, d.reorder.order], [t.child.id, [t.second.id, t.request.id]]],
      [() => owner.patch(`/folder/${t.top.id}/children/${t.child.id}`, { name: "Deep" }), "folder.updated", (d) => [d.folder.id, d.folder.parent_id, d.folder.project_id, d.folder.name], [t.child.id, t.top.id, t.project.id, "Deep"]],
      [() => owner.patch(`/folder/${t.child.id}/requests/${t.second.id}`, { folder_id: t.top.id }), "request.updated", (d) => [d.request.id, d.request.folder_id], [t.second.id, t.top.id]],
      [() => owner.delete(`/folder/${t.top.id}/requests/${t.second.id}`), "request.deleted", (d) => [d.request.id, d.request.folder_id], [t.second.id, t.top.id]],
      [() => owner.patch(`/request/${t.request.id}/examples/${t.example.id}`, { status: "404" }), "example.updated", (d) => [d.example.id, d.example.request_id, d.example.status], [t.example.id, t.request.id, "404"]],
      [() => owner.delete(`/request/${t.request.id}/examples/${t.example.id}`), "example.deleted", (d) => [d.example.id, d.example.request_id], [t.example.id, t.request.id]],
      [() => owner.post(`/project/${t.project.id}/environments`, { name: "host", value: "a" }), "environment.created", (d) => [d.environment.name, d.environment.value, d.environment.project_id], ["host", "a", t.project.id]],
      [() => owner.delete(`/folder/${t.top.id}/children/${t.child.id}`), "folder.deleted", (d) => [d.folder.id, d.folder.parent_id], [t.child.id, t.top.id]],
      [() => owner.patch(`/workspaces/${workspaceId}`, { name: "Renamed" }), "workspace.updated", (d) => [d.workspace.id, d.workspace.name], [workspaceId, "Renamed"]],
    ];
    for (const [change, event, read, expected] of changes) {
      assert.equal((await change()).status, 200, event);
      const last = (await control("GET", "/live-events")).body.at(-1);
      assert.equal(last.event, event);
      assert.equal(last.channel, `private-workspace.${workspaceId}`);
      assert.deepEqual(read(last.data), expected, event);
    }
  });

  it("imports a collection's folders and requests with their authorisation", async () => {
    const auth = { type: "bearer", bearer: [{ key: "token", value: "tok-1", type: "string" }] };
    const collection = {
      info: { name: "Api" },
      item: [
        { name: "Ping", request: { method: "get", url: "http://127.0.0.1/ping", auth } },
        { name: "Users", item: [{ name: "List", request: { method: "GET", url: { raw: "http://127.0.0.1/users" } } }] },
      ],
    };
    assert.equal((await owner.post(`/workspace/${workspaceId}/import`, collection)).status, 200);
    const project = (await owner.get(`/workspaces/${workspaceId}`)).body.data.projects[0];
    const shape = (f) => [f.name, f.requests.map((r) => [r.name, r.method, r.url]), f.children.map(shape)];
    assert.deepEqual(project.folders.map(shape), [
      ["Api", [["Ping", "GET", "http://127.0.0.1/ping"]], []],
      ["Users", [["List", "GET", "http://127.0.0.1/users"]], []],
    ]);
    const ping = project.folders[0].requests[0];
    assert.deepEqual([ping.auth_type, JSON.parse(ping.auth)], ["bearer", auth]);
    assert.equal(project.folders[1].requests[0].auth, null);
  });

  it("serves the release list set by a test", async () => {
    assert.deepEqual((await owner.get("/appVersions")).body.data, []);
    await control("POST", "/app-versions", [{ version: "1.0.8", status: "latest", mac_url: "/downloads/kobu.dmg" }]);
    assert.equal((await owner.get("/appVersions")).body.data[0].version, "1.0.8");
  });
});
