// The stand-in's own contract: the envelope, 401 and 422 answers, the two sign-in
// steps, members-only channel signatures, injected failures, CORS and the live socket.

import { after, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { createHmac } from "node:crypto";
import { createRequire } from "node:module";
import { startStandin } from "./server.mjs";

const WebSocket = createRequire(import.meta.url)("ws");
const KEY = "kobustandinappkey001";
const SECRET = "test-secret";

let standin;
const log = [];

before(async () => {
  standin = await startStandin({ port: 0, appKey: KEY, appSecret: SECRET, log: (line) => log.push(line) });
});
after(() => standin.close());
beforeEach(() => call("POST", "/__test/reset", { raw: true }));

async function call(method, path, { body, token, raw = false, headers = {} } = {}) {
  const r = await fetch(`${raw ? standin.origin : standin.apiBaseUrl}${path}`, {
    method,
    headers: {
      "Content-Type": "application/json",
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
      ...headers,
    },
    body: body === undefined ? undefined : typeof body === "string" ? body : JSON.stringify(body),
  });
  const text = await r.text();
  return { status: r.status, headers: r.headers, body: text ? JSON.parse(text) : null };
}

async function signIn(mobile) {
  await call("POST", "/login", { body: { mobile, step: 1 } });
  const line = log.findLast((l) => l.startsWith(`sign-in code for ${mobile}: `));
  const code = line.split(": ")[1];
  return call("POST", "/login", { body: { mobile, step: 2, code } });
}

describe("stand-in of the cloud service", () => {
  it("signs in in two steps with the logged code, once", async () => {
    const first = await signIn("09121111111");
    assert.equal(first.status, 200);
    assert.equal(first.body.status, true);
    assert.equal(first.body.data.is_new, true);
    const token = first.body.data.token;
    const profile = await call("GET", "/userInfo", { token });
    assert.deepEqual(profile.body, {
      status: true,
      message: "OK",
      data: { name: "", mobile: "09121111111", email: "" },
    });
    const again = await signIn("09121111111");
    assert.equal(again.body.data.is_new, false);
    const code = log.findLast((l) => l.includes("09121111111")).split(": ")[1];
    const reused = await call("POST", "/login", { body: { mobile: "09121111111", step: 2, code } });
    assert.equal(reused.status, 422);
    assert.deepEqual(Object.keys(reused.body.errors), ["code"]);
  });

  it("answers validation failures with 422 and the field errors", async () => {
    for (const [body, field] of [
      [{ step: 1 }, "mobile"],
      [{ mobile: "12", step: 1 }, "mobile"],
      [{ mobile: "09120000000", step: 2 }, "code"],
      [{ mobile: "09120000000", step: 2, code: "000000" }, "code"],
    ]) {
      const answer = await call("POST", "/login", { body });
      assert.equal(answer.status, 422, JSON.stringify(body));
      assert.equal(answer.body.status, false);
      assert.ok(Array.isArray(answer.body.errors[field]), JSON.stringify(answer.body));
    }
  });

  it("refuses a missing or unknown token with 401", async () => {
    for (const token of [undefined, "nope"]) {
      const answer = await call("GET", "/userInfo", { token });
      assert.equal(answer.status, 401);
      assert.deepEqual(answer.body, { status: false, message: "Unauthenticated.", data: null });
    }
  });

  it("signs private workspace channels for members only", async () => {
    const seeded = await call("POST", "/__test/seed", {
      raw: true,
      body: {
        users: [
          { mobile: "09120000001", token: "owner" },
          { mobile: "09120000002", token: "outsider" },
        ],
        workspaces: [{ name: "W", owner: "09120000001" }],
      },
    });
    const ws = seeded.body.data.workspaces[0].id;
    const channel = `private-workspace.${ws}`;
    const member = await call("POST", "/broadcasting/auth", { token: "owner", body: { socket_id: "1.2", channel_name: channel } });
    const signature = createHmac("sha256", SECRET).update(`1.2:${channel}`).digest("hex");
    assert.deepEqual(member.body, { auth: `${KEY}:${signature}` });
    const outsider = await call("POST", "/broadcasting/auth", { token: "outsider", body: { socket_id: "1.2", channel_name: channel } });
    assert.equal(outsider.status, 403);
    const anonymous = await call("POST", "/broadcasting/auth", { body: { socket_id: "1.2", channel_name: channel } });
    assert.equal(anonymous.status, 401);
  });

  it("fails the next matching calls with the injected status, then recovers", async () => {
    await call("POST", "/__test/fail-next", { raw: true, body: { status: 503, times: 2, path: "/userInfo" } });
    await call("POST", "/__test/seed", { raw: true, body: { users: [{ mobile: "09120000001", token: "t" }] } });
    const statuses = [];
    for (let i = 0; i < 3; i++) statuses.push((await call("GET", "/userInfo", { token: "t" })).status);
    assert.deepEqual(statuses, [503, 503, 200]);
    const calls = await call("GET", "/__test/calls", { raw: true });
    assert.equal(calls.body.length, 3);
  });

  it("answers the browser build's preflight and names the page's origin", async () => {
    const r = await fetch(`${standin.apiBaseUrl}/userInfo`, {
      method: "OPTIONS",
      headers: { Origin: "http://127.0.0.1:4173", "Access-Control-Request-Headers": "authorization" },
    });
    assert.equal(r.status, 204);
    assert.equal(r.headers.get("access-control-allow-origin"), "http://127.0.0.1:4173");
    assert.match(r.headers.get("access-control-allow-headers"), /Authorization/);
  });

  it("lists the MCP tools for a member's token only, or answers an injected failure", async () => {
    await call("POST", "/__test/seed", { raw: true, body: { users: [{ mobile: "09120000001", token: "t" }] } });
    const mcp = (token) =>
      call("POST", "/api/mcp", { raw: true, token, body: { jsonrpc: "2.0", id: 1, method: "tools/list", params: {} } });
    const listed = await mcp("t");
    assert.equal(listed.status, 200);
    assert.equal(listed.body.id, 1);
    assert.equal(listed.body.result.tools.length, 3);
    assert.equal((await mcp("nope")).status, 401);
    await call("POST", "/__test/fail-next", { raw: true, body: { status: 401, path: "/api/mcp" } });
    const refused = await mcp("t");
    assert.equal(refused.status, 401);
    assert.equal(refused.body.result, undefined);
    assert.equal((await mcp("t")).status, 200);
  });

  it("refuses a body that is not JSON and an unknown path", async () => {
    assert.equal((await call("POST", "/login", { body: "{not json" })).status, 400);
    assert.equal((await call("GET", "/no/such/thing", { token: "x" })).status, 404);
  });

  it("subscribes a socket with a valid signature and delivers broadcasts to it", async () => {
    const socket = new WebSocket(`ws://127.0.0.1:${standin.port}/app/${KEY}?protocol=7`);
    const frames = [];
    const next = (event) =>
      new Promise((resolve) => {
        const look = () => {
          const found = frames.find((f) => f.event === event);
          if (found) resolve(found);
          else setTimeout(look, 10);
        };
        look();
      });
    socket.on("message", (m) => frames.push(JSON.parse(String(m))));
    const hello = await next("pusher:connection_established");
    const socketId = JSON.parse(hello.data).socket_id;
    const channel = "private-workspace.9";
    socket.send(JSON.stringify({ event: "pusher:subscribe", data: { channel: "private-workspace.8", auth: `${KEY}:bad` } }));
    await next("pusher:subscription_error");
    const auth = `${KEY}:${createHmac("sha256", SECRET).update(`${socketId}:${channel}`).digest("hex")}`;
    socket.send(JSON.stringify({ event: "pusher:subscribe", data: { channel, auth } }));
    await next("pusher_internal:subscription_succeeded");
    const sent = await call("POST", "/__test/broadcast", { raw: true, body: { channel, event: "request.updated", data: { id: 1 } } });
    assert.equal(sent.body.data.delivered, 1);
    const event = await next("request.updated");
    assert.deepEqual(JSON.parse(event.data), { id: 1 });
    socket.close();
  });
});
