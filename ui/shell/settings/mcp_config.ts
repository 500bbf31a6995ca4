// The ready-to-paste agent configurations for the service's MCP endpoint, and the
// reading of the endpoint's answer to a tools/list call.
import { mcpEndpointUrl } from "../build_settings";

export type McpAgentTarget = "cursor" | "antigravity" | "vscode" | "windsurf" | "claude";

export const MCP_TARGETS: readonly { key: McpAgentTarget; label: string }[] = [
  { key: "cursor", label: "Cursor" },
  { key: "antigravity", label: "Antigravity" },
  { key: "vscode", label: "VS Code" },
  { key: "windsurf", label: "Windsurf" },
  { key: "claude", label: "Claude" },
];

export const MASKED_TOKEN = "\u2022".repeat(28);

export function mcpConfigFor(target: McpAgentTarget, token: string, endpoint = mcpEndpointUrl): string {
  const bearer = `Bearer ${token}`;
  let config: unknown;
  switch (target) {
    case "vscode":
      config = { servers: { kobu: { type: "http", url: endpoint, headers: { Authorization: bearer } } } };
      break;
    case "windsurf":
      config = { mcpServers: { kobu: { serverUrl: endpoint, headers: { Authorization: bearer } } } };
      break;
    case "claude":
      config = {
        mcpServers: { kobu: { command: "npx", args: ["-y", "mcp-remote", endpoint, "--header", `Authorization: ${bearer}`] } },
      };
      break;
    default:
      config = { mcpServers: { kobu: { url: endpoint, headers: { Authorization: bearer } } } };
  }
  return JSON.stringify(config, null, 2);
}

export type McpTestResult = { ok: boolean; message: string; toolCount?: number };

export const TOOLS_LIST_BODY = { jsonrpc: "2.0", id: 1, method: "tools/list", params: {} } as const;

/** Reads an answer's status and text; a body that is not JSON throws the parser's error. */
export function mcpOutcome(status: number, text: string): McpTestResult {
  let count: number | undefined;
  if (text.trim() !== "") {
    const parsed: unknown = JSON.parse(text);
    const tools = (parsed as { result?: { tools?: unknown } } | null)?.result?.tools;
    if (Array.isArray(tools)) count = tools.length;
  }
  if (status >= 200 && status <= 299 && count !== undefined) {
    return { ok: true, message: `Connected • ${count} MCP tools ready`, toolCount: count };
  }
  return { ok: false, message: `Server returned HTTP ${status}` };
}
