import { HeroUIProvider } from "@heroui/react";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { clearSession, saveSessionToken } from "../../service/session";
import { AppSettingsStore } from "../app_settings_store";
import { reloadCredentialCopy } from "../credential_store";
import { McpServerSettings } from "./McpServerSettings";
import { stubCssEscape, stubResizeObserver } from "../testing/jsdom_layout";
import { clearToasts, toasts } from "../testing/recorded_toasts";

vi.mock("../toasts", () => import("../testing/recorded_toasts"));

stubResizeObserver();
stubCssEscape();

const TOKEN = "member-token-42";
let fetchMock: ReturnType<typeof vi.fn>;
let clipboard: string[];

beforeEach(async () => {
  clearToasts();
  sessionStorage.clear();
  reloadCredentialCopy();
  await saveSessionToken(TOKEN);
  AppSettingsStore.getState().setMcpEnabled(false);
  fetchMock = vi.fn();
  vi.stubGlobal("fetch", fetchMock);
  clipboard = [];
  Object.defineProperty(navigator, "clipboard", {
    configurable: true,
    value: { writeText: async (text: string) => void clipboard.push(text) },
  });
});
afterEach(() => vi.unstubAllGlobals());

async function mountEnabled() {
  render(
    <HeroUIProvider>
      <McpServerSettings />
    </HeroUIProvider>,
  );
  expect(screen.getByText("Turn on the switch above to generate ready-to-paste MCP configs for your AI coding agents.")).toBeTruthy();
  await userEvent.click(screen.getByRole("switch", { name: "Enable Kobu MCP Server" }));
  expect(toasts.success).toEqual(["Kobu MCP enabled"]);
  expect(AppSettingsStore.getState().mcpEnabled).toBe(true);
  toasts.success.length = 0;
}

const preview = () => screen.getByLabelText("MCP config preview").textContent ?? "";

describe("McpServerSettings", () => {
  it("previews the masked config per target and copies it with the real token", async () => {
    await mountEnabled();
    expect(JSON.parse(preview()).mcpServers.kobu.url).toMatch(/\/api\/mcp$/);
    expect(preview()).not.toContain(TOKEN);
    await userEvent.click(screen.getByRole("tab", { name: "VS Code" }));
    expect(JSON.parse(preview()).servers.kobu.type).toBe("http");
    await userEvent.click(screen.getByRole("tab", { name: "Claude" }));
    expect(JSON.parse(preview()).mcpServers.kobu.command).toBe("npx");
    expect(preview()).not.toContain(TOKEN);

    await userEvent.click(screen.getByRole("button", { name: "Copy Config" }));
    expect(await screen.findByRole("button", { name: "Copied" })).toBeTruthy();
    expect(JSON.parse(clipboard[0]).mcpServers.kobu.args[4]).toBe(`Authorization: Bearer ${TOKEN}`);
    expect(toasts.success).toEqual(["MCP config copied (token included securely in clipboard)"]);
  });

  it.each([
    [200, JSON.stringify({ result: { tools: [1, 2, 3] } }), "Connected • 3 MCP tools ready", ["MCP connected (3 tools)"]],
    [401, JSON.stringify({ error: "no" }), "Server returned HTTP 401", []],
  ])("tests the endpoint with a tools/list call: %i", async (status, body, message, successToasts) => {
    fetchMock.mockResolvedValue(new Response(body, { status }));
    await mountEnabled();
    await userEvent.click(screen.getByRole("button", { name: "Test MCP" }));
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe(message));
    expect(toasts.success).toEqual(successToasts);
    const [url, init] = fetchMock.mock.calls[0] as [string, RequestInit];
    expect(url).toMatch(/\/api\/mcp$/);
    expect(init.method).toBe("POST");
    expect(init.headers).toEqual({
      "Content-Type": "application/json",
      Accept: "application/json, text/event-stream",
      Authorization: `Bearer ${TOKEN}`,
    });
    expect(JSON.parse(String(init.body))).toEqual({ jsonrpc: "2.0", id: 1, method: "tools/list", params: {} });
  });

  it("shows a transport failure's message and no toast", async () => {
    fetchMock.mockRejectedValue(new TypeError("Failed to fetch"));
    await mountEnabled();
    await userEvent.click(screen.getByRole("button", { name: "Test MCP" }));
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("Failed to fetch"));
    expect(toasts.error).toEqual([]);
  });

  it("after signing out both buttons only show their sign-in toasts", async () => {
    await mountEnabled();
    clearSession();
    await userEvent.click(screen.getByRole("button", { name: "Test MCP" }));
    await userEvent.click(screen.getByRole("button", { name: "Copy Config" }));
    expect(toasts.error).toEqual(["Please sign in first.", "Please sign in to your Kobu account first."]);
    expect(fetchMock).not.toHaveBeenCalled();
    expect(clipboard).toEqual([]);
  });
});
