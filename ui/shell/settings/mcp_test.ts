// The "Test MCP" call: a JSON-RPC tools/list through the page's own HTTP, so neither
// proxy setting applies.
import { sessionToken } from "../../service/session";
import { mcpEndpointUrl } from "../build_settings";
import { error as errorToast, success as successToast } from "../toasts";
import { mcpOutcome, TOOLS_LIST_BODY, type McpTestResult } from "./mcp_config";

export const SIGN_IN_FIRST = "Please sign in first.";

/** Sends the call with the given token; never rejects. */
export async function runMcpTest(token: string, endpoint = mcpEndpointUrl): Promise<McpTestResult> {
  try {
    const answer = await fetch(endpoint, {
      method: "POST",
      headers: {
        "Content-Type": "application/json",
        Accept: "application/json, text/event-stream",
        Authorization: `Bearer ${token}`,
      },
      body: JSON.stringify(TOOLS_LIST_BODY),
    });
    const outcome = mcpOutcome(answer.status, await answer.text());
    if (outcome.ok) successToast(`MCP connected (${outcome.toolCount} tools)`);
    return outcome;
  } catch (failure) {
    return { ok: false, message: failure instanceof Error ? failure.message : "Connection failed" };
  }
}

/** The whole test: without a session only the sign-in toast. */
export async function testMcpEndpoint(): Promise<McpTestResult | null> {
  const token = sessionToken();
  if (!token) {
    errorToast(SIGN_IN_FIRST);
    return null;
  }
  return runMcpTest(token);
}
