import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { normaliseWorkspace } from "../../service/normalisers";
import type { DisplayResponse } from "../../request/example_response";
import type { PreparedRequest } from "../../request/send_bridge";
import { withVariableActive } from "../../request/variables/disabled_variables";
import { autoRequestHistoryKey, readAutoRequestHistory } from "./auto_request_history";
import { runAutoRequests, type AutoRunDeps } from "./auto_run";
import { projectVariables } from "./run_one";
import { collectRunTargets } from "./run_targets";

// Workspace 7. Project 1 "Shop" (token "shop-secret"): folder A (request 1, child A1 with
// request 2), folder B (requests 3, 4). Project 2 "Billing" (token "billing-secret"): folder C (request 5).
function tree() {
  const req = (id: number, name: string, url: string, extra: Record<string, unknown> = {}) => ({
    id,
    name,
    method: "GET",
    url,
    order: id,
    ...extra,
  });
  return normaliseWorkspace({
    id: 7,
    name: "Team",
    projects: [
      {
        id: 1,
        name: "Shop",
        environments: [
          { id: 11, name: "token", value: "shop-secret" },
          { id: 12, name: "host", value: "shop.test" },
        ],
        folders: [
          {
            id: 10,
            name: "A",
            requests: [req(1, "List", "http://{{host}}/list", { auth_type: "bearer_token", auth: JSON.stringify({ token: "{{token}}" }) })],
            children: [{ id: 11, name: "A1", requests: [req(2, "One", "http://{{host}}/one")], children: [] }],
          },
          { id: 20, name: "B", requests: [req(3, "Three", "http://{{host}}/three"), req(4, "Four", "http://{{host}}/four")], children: [] },
        ],
      },
      {
        id: 2,
        name: "Billing",
        environments: [{ id: 21, name: "token", value: "billing-secret" }],
        folders: [
          {
            id: 30,
            name: "C",
            requests: [req(5, "Pay", "http://billing.test/pay", { auth_type: "bearer_token", auth: JSON.stringify({ token: "{{token}}" }) })],
            children: [],
          },
        ],
      },
    ],
  });
}

function answer(status: number, statusText = "OK", timeMs = 12): DisplayResponse {
  return { status, statusText, ok: status < 300, timeMs, sizeBytes: 2, headers: {}, body: "{}", contentType: "application/json" };
}

type Harness = { sent: PreparedRequest[]; saved: Array<{ requestId: number; name: string }>; snapshots: string[][] };

function deps(projectId: number, over: Partial<AutoRunDeps> & { reply?: (r: PreparedRequest) => Promise<DisplayResponse> } = {}) {
  const workspace = tree();
  const h: Harness = { sent: [], saved: [], snapshots: [] };
  const d: AutoRunDeps = {
    workspaceId: 7,
    projectId,
    targets: collectRunTargets(workspace, projectId),
    variablesFor: (pid) => projectVariables(workspace, 7, pid, {}),
    proxy: () => ({ useSystemProxy: false, customProxyUrl: "", customProxyUsername: "", customProxyPassword: "" }),
    saveExample: async (requestId, example) => void h.saved.push({ requestId, name: example.name }),
    isStopped: () => false,
    onRows: (rows) => h.snapshots.push(rows.map((r) => r.status)),
    send: (r) => {
      h.sent.push(r);
      return over.reply ? over.reply(r) : Promise.resolve(answer(200));
    },
    ...over,
  };
  return { d, h, workspace };
}

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("collectRunTargets", () => {
  it("walks each folder's requests, then its child folders, depth first", () => {
    const targets = collectRunTargets(tree(), "1");
    expect(targets.map((t) => [t.requestId, t.folderId, t.projectId])).toEqual([
      [1, 10, 1],
      [2, 11, 1],
      [3, 20, 1],
      [4, 20, 1],
    ]);
  });

  it.each([
    ["an unknown project", tree(), 99],
    ["no tree", null, 1],
  ])("gives nothing for %s", (_name, workspace, id) => {
    expect(collectRunTargets(workspace, id)).toEqual([]);
  });
});

describe("runAutoRequests", () => {
  it("sends in tree order, records every answer as success and saves each as an example", async () => {
    const codes = [200, 404, 500, 201];
    let n = 0;
    const { d, h } = deps(1, { reply: async () => answer(codes[n++], "X", n === 2 ? 0 : 7) });
    const rows = await runAutoRequests(d);
    expect(h.sent.map((r) => r.url)).toEqual(["http://shop.test/list", "http://shop.test/one", "http://shop.test/three", "http://shop.test/four"]);
    expect(rows.map((r) => [r.status, r.statusCode])).toEqual([
      ["success", 200],
      ["success", 404],
      ["success", 500],
      ["success", 201],
    ]);
    expect(rows[1].durationMs).not.toBeNull();
    expect(h.saved).toEqual([
      { requestId: 1, name: "List — 200" },
      { requestId: 2, name: "One — 404" },
      { requestId: 3, name: "Three — 500" },
      { requestId: 4, name: "Four — 201" },
    ]);
    // Each row passes through "running" before its outcome, one row at a time.
    expect(h.snapshots[0]).toEqual(["idle", "idle", "idle", "idle"]);
    expect(h.snapshots[1]).toEqual(["running", "idle", "idle", "idle"]);
    expect(h.snapshots[2]).toEqual(["success", "idle", "idle", "idle"]);
  });

  it("sends each project's requests with that project's own variables only", async () => {
    const shop = deps(1);
    await runAutoRequests(shop.d);
    const billing = deps(2);
    await runAutoRequests(billing.d);
    expect(shop.h.sent[0].headers.authorization).toBe("Bearer shop-secret");
    expect(billing.h.sent[0].headers.authorization).toBe("Bearer billing-secret");
    expect(JSON.stringify(billing.h.sent)).not.toContain("shop-secret");
  });

  it("leaves out the variables switched off for the project on this device", () => {
    const disabled = withVariableActive({}, 7, 1, 11, false);
    expect(projectVariables(tree(), 7, 1, disabled).map((v) => v.name)).toEqual(["host"]);
    // The same variable id switched off in another project changes nothing here.
    expect(projectVariables(tree(), 7, 2, withVariableActive({}, 7, 1, 21, false)).map((v) => v.value)).toEqual(["billing-secret"]);
  });

  it("finishes the request in flight on stop and skips the rest", async () => {
    let stopped = false;
    let n = 0;
    const { d, h } = deps(1, {
      isStopped: () => stopped,
      reply: async () => {
        n++;
        if (n === 2) stopped = true;
        return answer(200);
      },
    });
    const rows = await runAutoRequests(d);
    expect(h.sent).toHaveLength(2);
    expect(h.saved.map((s) => s.requestId)).toEqual([1, 2]);
    expect(rows.map((r) => [r.status, r.message])).toEqual([
      ["success", "OK"],
      ["success", "OK"],
      ["skipped", "Cancelled"],
      ["skipped", "Cancelled"],
    ]);
  });

  it.each([
    ["a rejection with a plain text", () => Promise.reject("Connection refused"), "Request failed"],
    ["a rejection with an error", () => Promise.reject(new Error("boom")), "boom"],
    ["no answer", () => Promise.resolve(undefined as unknown as DisplayResponse), "No response"],
  ])("records %s as an error and saves no example", async (_name, reply, message) => {
    const { d, h } = deps(2, { reply });
    const rows = await runAutoRequests(d);
    expect(rows[0]).toMatchObject({ status: "error", statusCode: null, message });
    expect(h.saved).toEqual([]);
  });

  it("reports a URL that is empty after substitution as missing, without sending", async () => {
    const workspace = tree();
    const { d, h } = deps(1, {
      targets: collectRunTargets(workspace, 1).slice(0, 1).map((t) => ({ ...t, request: { ...t.request, url: "{{nothing}}" } })),
      variablesFor: () => [{ name: "nothing", value: "" }],
    });
    const rows = await runAutoRequests(d);
    expect(rows[0]).toMatchObject({ status: "error", message: "Missing URL" });
    expect(h.sent).toEqual([]);
    expect(h.saved).toEqual([]);
  });

  it("keeps a row successful when its example cannot be saved", async () => {
    const { d } = deps(2, { saveExample: () => Promise.reject(new Error("refused")) });
    const rows = await runAutoRequests(d);
    expect(rows[0]).toMatchObject({ status: "success", statusCode: 200, message: "Response received but example save failed" });
  });

  it("writes the run into its own project's history and leaves the others alone", async () => {
    localStorage.setItem(autoRequestHistoryKey(7, 2), JSON.stringify([{ requestId: 5, status: "error", message: "old" }]));
    const seen: unknown[] = [];
    const { d } = deps(1, { onRows: () => seen.push(readAutoRequestHistory(7, 1).map((e) => e.status)) });
    await runAutoRequests(d);
    // Written on every change, not only at the end.
    expect(seen[1]).toEqual(["running", "idle", "idle", "idle"]);
    const stored = readAutoRequestHistory(7, 1);
    expect(stored.map((e) => [e.requestId, e.name, e.method, e.url, e.status, e.statusCode])).toEqual([
      [1, "List", "GET", "http://{{host}}/list", "success", 200],
      [2, "One", "GET", "http://{{host}}/one", "success", 200],
      [3, "Three", "GET", "http://{{host}}/three", "success", 200],
      [4, "Four", "GET", "http://{{host}}/four", "success", 200],
    ]);
    expect(Object.keys(stored[0])).toEqual(["requestId", "name", "method", "url", "status", "statusCode", "message", "durationMs"]);
    expect(readAutoRequestHistory(7, 2)).toEqual([{ requestId: 5, status: "error", message: "old" }]);
  });
});
