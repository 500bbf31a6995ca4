import { describe, expect, it } from "vitest";
import { MASKED_TOKEN, mcpConfigFor, mcpOutcome } from "./mcp_config";

const URL = "https://web.example/api/mcp";

describe("mcpConfigFor", () => {
  it.each([
    ["cursor", { mcpServers: { kobu: { url: URL, headers: { Authorization: "Bearer T1" } } } }],
    ["antigravity", { mcpServers: { kobu: { url: URL, headers: { Authorization: "Bearer T1" } } } }],
    ["vscode", { servers: { kobu: { type: "http", url: URL, headers: { Authorization: "Bearer T1" } } } }],
    ["windsurf", { mcpServers: { kobu: { serverUrl: URL, headers: { Authorization: "Bearer T1" } } } }],
    ["claude", { mcpServers: { kobu: { command: "npx", args: ["-y", "mcp-remote", URL, "--header", "Authorization: Bearer T1"] } } }],
  ] as const)("%s", (target, shape) => {
    const text = mcpConfigFor(target, "T1", URL);
    expect(JSON.parse(text)).toEqual(shape);
    // Indented by two spaces, keys in the order given.
    expect(text).toBe(JSON.stringify(shape, null, 2));
  });

  it("masks with 28 bullets", () => {
    expect(MASKED_TOKEN).toBe("•".repeat(28));
    expect(mcpConfigFor("cursor", MASKED_TOKEN, URL)).toContain(`"Bearer ${"•".repeat(28)}"`);
  });
});

describe("mcpOutcome", () => {
  const tools = JSON.stringify({ jsonrpc: "2.0", id: 1, result: { tools: [{}, {}, {}] } });
  it.each([
    [200, tools, { ok: true, message: "Connected • 3 MCP tools ready", toolCount: 3 }],
    [200, JSON.stringify({ result: { tools: [] } }), { ok: true, message: "Connected • 0 MCP tools ready", toolCount: 0 }],
    [401, JSON.stringify({ error: "unauthorized" }), { ok: false, message: "Server returned HTTP 401" }],
    [500, tools, { ok: false, message: "Server returned HTTP 500" }],
    [200, "", { ok: false, message: "Server returned HTTP 200" }],
    [200, JSON.stringify({ result: {} }), { ok: false, message: "Server returned HTTP 200" }],
  ])("%i %s", (status, body, outcome) => expect(mcpOutcome(status, body)).toEqual(outcome));

  it("throws the parser's error for a body that is not JSON", () => {
    expect(() => mcpOutcome(200, "event: message\ndata: {}\n")).toThrow(SyntaxError);
  });
});
