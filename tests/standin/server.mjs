// The local stand-in of the cloud service: the service API under /api/users, the live-
// sync socket under /app/<key>, and test controls under /__test. Every route lives in
// a module of routes/ whose default export registers it. Development and tests only.
//
//   node tests/standin/server.mjs            (port 8787, or STANDIN_PORT; 0 picks one)

import { createServer } from "node:http";
import { readdir } from "node:fs/promises";
import { fileURLToPath, pathToFileURL } from "node:url";
import { dirname, join } from "node:path";
import { Router } from "./lib/router.mjs";
import { readJson, send, unauthenticated, bearerToken, corsHeaders, envelope } from "./lib/http.mjs";
import { state, userForToken } from "./lib/state.mjs";
import { createLive } from "./lib/live.mjs";

export const API_PREFIX = "/api/users";
export const CONTROL_PREFIX = "/__test";

const here = dirname(fileURLToPath(import.meta.url));

function takeFailure(path) {
  const index = state.failures.findIndex((f) => !f.path || path.includes(f.path));
  if (index < 0) return null;
  const failure = state.failures[index];
  failure.times -= 1;
  if (failure.times <= 0) state.failures.splice(index, 1);
  return failure;
}

const MCP_TOOLS = ["list_workspaces", "get_request", "save_example"].map((name) => ({ name, inputSchema: { type: "object" } }));

// The service's MCP endpoint: a JSON-RPC tools/list for a member's bearer token; a
// failure queued for the path "/api/mcp" answers instead.
async function handleMcp(req, res, path) {
  const failure = state.failures.some((f) => f.path && path.includes(f.path)) ? takeFailure(path) : null;
  if (failure) return send(req, res, failure.status, { jsonrpc: "2.0", id: null, error: { code: -32000, message: failure.message } });
  if (req.method !== "POST") return send(req, res, 405, envelope(false, "Method not allowed."));
  if (!userForToken(bearerToken(req))) return send(req, res, 401, { jsonrpc: "2.0", id: null, error: { code: -32001, message: "Unauthorized" } });
  const body = await readJson(req);
  if (body?.method !== "tools/list") return send(req, res, 200, { jsonrpc: "2.0", id: body?.id ?? null, error: { code: -32601, message: "Method not found" } });
  return send(req, res, 200, { jsonrpc: "2.0", id: body.id ?? null, result: { tools: MCP_TOOLS } });
}

export async function startStandin({
  port = Number(process.env.STANDIN_PORT ?? 8787),
  host = process.env.STANDIN_HOST ?? "127.0.0.1",
  appKey = process.env.STANDIN_APP_KEY ?? "kobustandinappkey001",
  appSecret = process.env.STANDIN_APP_SECRET ?? "standin-app-secret",
  log = (line) => console.log(`[standin] ${line}`),
} = {}) {
  const api = new Router();
  const controls = new Router();
  const live = createLive({ appKey, appSecret, log });
  const ctx = { appKey, appSecret, log, broadcast: live.broadcast, live, state };
  const registrar = {
    get: (p, h, o) => api.add("GET", p, h, o),
    post: (p, h, o) => api.add("POST", p, h, o),
    patch: (p, h, o) => api.add("PATCH", p, h, o),
    put: (p, h, o) => api.add("PUT", p, h, o),
    delete: (p, h, o) => api.add("DELETE", p, h, o),
    control: (m, p, h) => controls.add(m, p, h, { auth: false }),
  };
  const files = (await readdir(join(here, "routes"))).filter((f) => f.endsWith(".mjs")).sort();
  for (const file of files) {
    const module = await import(pathToFileURL(join(here, "routes", file)).href);
    if (typeof module.default === "function") module.default(registrar, ctx);
  }

  async function handle(req, res) {
    const url = new URL(req.url, "http://standin");
    const path = url.pathname;
    if (req.method === "OPTIONS") {
      res.writeHead(204, corsHeaders(req));
      return res.end();
    }
    if (path === "/proxy-test") return send(req, res, 200, "Kobu stand-in proxy test page");
    if (path === "/ip") return send(req, res, 200, req.socket.remoteAddress ?? "");
    if (path === "/api/mcp") return handleMcp(req, res, path);

    const isControl = path.startsWith(`${CONTROL_PREFIX}/`);
    const isApi = path.startsWith(`${API_PREFIX}/`);
    if (!isControl && !isApi) return send(req, res, 404, envelope(false, "Not found."));
    const sub = isControl ? path.slice(CONTROL_PREFIX.length) : path.slice(API_PREFIX.length);
    const found = (isControl ? controls : api).find(req.method, sub);

    if (isApi) {
      state.calls.push({
        method: req.method,
        path: sub,
        query: url.search,
        bearer: bearerToken(req) !== null,
        kobu: req.headers.kobu ?? null,
        userAgent: req.headers["user-agent"] ?? null,
      });
      const failure = takeFailure(sub);
      if (failure) return send(req, res, failure.status, envelope(false, failure.message));
    }
    if (!found) return send(req, res, 404, envelope(false, "Not found."));
    if (found.methodMismatch) return send(req, res, 405, envelope(false, "Method not allowed."));

    const body = await readJson(req);
    if (body === undefined) return send(req, res, 400, envelope(false, "The body is not valid JSON."));
    let user = null;
    if (isApi && found.route.options.auth !== false) {
      user = userForToken(bearerToken(req));
      if (!user) {
        const { status, body: answer } = unauthenticated();
        return send(req, res, status, answer);
      }
    }
    const query = Object.fromEntries(url.searchParams);
    const reply = await found.route.handler({ req, params: found.params, query, body, user, ctx });
    send(req, res, reply.status ?? 200, reply.body ?? null, reply.headers);
  }

  const server = createServer((req, res) => {
    handle(req, res).catch((failure) => {
      log(`error: ${failure?.stack ?? failure}`);
      if (!res.headersSent) send(req, res, 500, envelope(false, "Server Error"));
      else res.end();
    });
  });
  server.on("upgrade", (req, socket, head) => live.handleUpgrade(req, socket, head));
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, resolve);
  });
  const actualPort = server.address().port;
  const origin = `http://${host}:${actualPort}`;
  log(`listening on ${origin} (service API ${origin}${API_PREFIX})`);
  return {
    origin,
    port: actualPort,
    apiBaseUrl: `${origin}${API_PREFIX}`,
    close: () =>
      new Promise((resolve) => {
        live.close();
        server.closeAllConnections?.();
        server.close(() => resolve());
      }),
  };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const standin = await startStandin();
  const stop = () => standin.close().then(() => process.exit(0));
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}
