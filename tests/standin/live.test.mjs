// The stand-in as a live-sync protocol peer: pings and the activity timeout both ways,
// close codes and pusher:error, handshake delay, unsubscribe, channel authorisation
// answers forced by the controls, and changes broadcast to every subscriber.

import { after, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { createHmac } from "node:crypto";
import { createRequire } from "node:module";
import { startStandin } from "./server.mjs";
import { closeMeaning, createLive } from "./lib/live.mjs";

const WebSocket = createRequire(import.meta.url)("ws");
const KEY = "kobustandinappkey001";
const SECRET = "live-secret";

let standin;

before(async () => {
  standin = await startStandin({ port: 0, appKey: KEY, appSecret: SECRET, log: () => {} });
});
after(() => standin.close());
beforeEach(async () => {
  await control("POST", "/reset");
  await control("POST", "/live/reset");
});

async function control(method, path, body) {
  const r = await fetch(`${standin.origin}/__test${path}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: r.status, body: await r.json() };
}

async function api(method, path, token, body) {
  const r = await fetch(`${standin.apiBaseUrl}${path}`, {
    method,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: r.status, body: await r.json().catch(() => null) };
}

/** A raw protocol client that records frames and its close. */
function connect() {
  const ws = new WebSocket(`ws://127.0.0.1:${standin.port}/app/${KEY}?protocol=7`);
  const frames = [];
  const peer = { ws, frames, closed: null };
  ws.on("message", (m) => frames.push(JSON.parse(String(m))));
  ws.on("close", (code, reason) => (peer.closed = { code, reason: String(reason) }));
  ws.on("error", () => {});
  peer.wait = (test, ms = 3000) =>
    new Promise((resolve, reject) => {
      const started = Date.now();
      const look = () => {
        const found = test(peer);
        if (found) resolve(found);
        else if (Date.now() - started > ms) reject(new Error("timed out"));
        else setTimeout(look, 10);
      };
      look();
    });
  peer.next = (event, ms) => peer.wait((p) => p.frames.find((f) => f.event === event), ms);
  peer.send = (event, data) => ws.send(JSON.stringify({ event, data }));
  return peer;
}

async function established(peer) {
  const hello = await peer.next("pusher:connection_established");
  return JSON.parse(hello.data);
}

const sign = (socketId, channel) => `${KEY}:${createHmac("sha256", SECRET).update(`${socketId}:${channel}`).digest("hex")}`;

describe("stand-in live-sync peer", () => {

  for (const [code, meaning] of [
    [4000, "refused"],
    [4001, "refused"],
    [4099, "refused"],
    [4100, "backoff"],
    [4199, "backoff"],
    [4200, "retry"],
    [4299, "retry"],
    [4300, null],
    [1006, null],
  ]) {
    it(`close code ${code} means ${meaning}`, () => assert.equal(closeMeaning(code), meaning));
  }

  it("answers pings with pongs, and stops when told to", async () => {
    const peer = connect();
    await established(peer);
    peer.send("pusher:ping", {});
    await peer.next("pusher:pong");
    await control("POST", "/live/configure", { answerPings: false });
    peer.frames.length = 0;
    peer.send("pusher:ping", {});
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(peer.frames.length, 0);
    assert.equal(peer.closed, null);
    peer.ws.close();
  });

  it("announces its activity timeout, pings an idle client and closes with 4201 without a pong", async () => {
    await control("POST", "/live/configure", { activityTimeout: 1, pongTimeout: 1 });
    const quiet = connect();
    const answering = connect();
    assert.equal((await established(quiet)).activity_timeout, 1);
    await established(answering);
    await answering.next("pusher:ping", 2500);
    answering.send("pusher:pong", {});
    await quiet.next("pusher:ping", 2500);
    await quiet.wait((p) => p.closed, 2500);
    assert.equal(quiet.closed.code, 4201);
    assert.equal(answering.closed, null, "a client that answered stays connected");
    answering.ws.close();
  });

  it("closes every socket with a given code after a pusher:error naming it, or drops them", async () => {
    const a = connect();
    const b = connect();
    await established(a);
    await established(b);
    const closed = await control("POST", "/live/close", { code: 4001, reason: "Application disabled" });
    assert.equal(closed.body.data.closed, 2);
    for (const peer of [a, b]) {
      await peer.wait((p) => p.closed);
      assert.deepEqual(peer.closed, { code: 4001, reason: "Application disabled" });
      assert.deepEqual(JSON.parse(peer.frames.find((f) => f.event === "pusher:error").data), { code: 4001, message: "Application disabled" });
    }
    assert.equal((await control("POST", "/live/close", { code: 1000 })).status, 400);
    const c = connect();
    await established(c);
    assert.equal((await control("POST", "/live/drop")).body.data.dropped, 1);
    await c.wait((p) => p.closed);
    assert.equal(c.closed.code, 1006);
  });

  it("delays the handshake, or refuses it with a pusher:error and its close code", async () => {
    await control("POST", "/live/configure", { handshakeDelayMs: 400 });
    const started = Date.now();
    const slow = connect();
    await established(slow);
    assert.ok(Date.now() - started >= 380);
    slow.ws.close();
    await control("POST", "/live/configure", { handshakeDelayMs: 0, handshakeError: { code: 4100, message: "Over capacity" } });
    const refused = connect();
    await refused.wait((p) => p.closed);
    assert.equal(refused.closed.code, 4100);
    assert.equal(refused.frames[0].event, "pusher:error");
  });

  it("broadcasts a change to every subscriber of the workspace, its author included, and not after unsubscribe", async () => {
    const seeded = await control("POST", "/seed", {
      users: [
        { mobile: "09120000011", token: "tok-a" },
        { mobile: "09120000012", token: "tok-b" },
      ],
      workspaces: [{ name: "Team", owner: "09120000011", members: ["09120000011", "09120000012"] }],
    });
    const workspaceId = seeded.body.data.workspaces[0].id;
    const channel = `private-workspace.${workspaceId}`;
    const peers = [];
    for (const token of ["tok-a", "tok-b"]) {
      const peer = connect();
      const { socket_id } = await established(peer);
      const auth = await api("POST", "/broadcasting/auth", token, { socket_id, channel_name: channel });
      assert.equal(auth.body.auth, sign(socket_id, channel));
      peer.send("pusher:subscribe", { channel, auth: auth.body.auth });
      await peer.next("pusher_internal:subscription_succeeded");
      peers.push(peer);
    }
    const project = await api("POST", `/workspace/${workspaceId}/projects`, "tok-a", { name: "P" });
    for (const peer of peers) await peer.next("project.created");
    peers[1].send("pusher:unsubscribe", { channel });
    await new Promise((r) => setTimeout(r, 100));
    await api("POST", `/project/${project.body.data.id}/folders`, "tok-a", { name: "F" });
    await peers[0].next("folder.created");
    await new Promise((r) => setTimeout(r, 100));
    assert.equal(peers[1].frames.some((f) => f.event === "folder.created"), false);
    assert.equal((await control("GET", "/live/stats")).body.unsubscriptions, 1);
    for (const peer of peers) peer.ws.close();
  });

  for (const [answer, status] of [
    [{ status: 401 }, 401],
    [{ status: 403 }, 403],
  ]) {
    it(`channel authorisation answers ${status} when told to`, async () => {
      await control("POST", "/seed", { users: [{ mobile: "09120000021", token: "tok-c" }] });
      await control("POST", "/live/configure", { authAnswer: answer });
      const reply = await api("POST", "/broadcasting/auth", "tok-c", { socket_id: "1.2", channel_name: "private-workspace.1" });
      assert.equal(reply.status, status);
    });
  }

  it("channel authorisation cuts the connection when told to fail", async () => {
    await control("POST", "/seed", { users: [{ mobile: "09120000022", token: "tok-d" }] });
    await control("POST", "/live/configure", { authAnswer: "fail" });
    await assert.rejects(api("POST", "/broadcasting/auth", "tok-d", { socket_id: "1.2", channel_name: "private-workspace.1" }));
  });
});

describe("stopping the live-sync peer", () => {
  it("cuts a client that reaches it after it stopped, so that nothing keeps the stand-in running", () => {
    const live = createLive({ appKey: KEY, appSecret: SECRET, log: () => {} });
    live.close();
    let destroyed = false;
    live.handleUpgrade({ url: `/app/${KEY}?protocol=7`, headers: {} }, { destroy: () => (destroyed = true) }, Buffer.alloc(0));
    assert.equal(destroyed, true);
    assert.equal(live.stats().connections, 0);
  });

  it("closes while a client is connected", async () => {
    const own = await startStandin({ port: 0, appKey: KEY, appSecret: SECRET, log: () => {} });
    const ws = new WebSocket(`ws://127.0.0.1:${own.port}/app/${KEY}?protocol=7`);
    await new Promise((resolve) => ws.once("message", resolve));
    const closed = new Promise((resolve) => ws.once("close", resolve));
    await own.close();
    await closed;
  });
});
