// The MCP tab's local state: target, test, copy.
import { useEffect, useRef, useState } from "react";
import { sessionToken } from "../../service/session";
import { AppSettingsStore, useAppSettings } from "../app_settings_store";
import { error as errorToast, success as successToast } from "../toasts";
import { MASKED_TOKEN, mcpConfigFor, type McpAgentTarget, type McpTestResult } from "./mcp_config";
import { runMcpTest, SIGN_IN_FIRST } from "./mcp_test";

export const COPIED_MS = 1_800;

export function useMcpServerSettings() {
  const enabled = useAppSettings((s) => s.mcpEnabled);
  const [target, setTarget] = useState<McpAgentTarget>("cursor");
  const [busy, setBusy] = useState(false);
  const [copied, setCopied] = useState(false);
  const [result, setResult] = useState<McpTestResult | null>(null);
  const copiedTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(copiedTimer.current), []);

  const setEnabled = (value: boolean) => {
    AppSettingsStore.getState().setMcpEnabled(value);
    if (value) successToast("Kobu MCP enabled");
  };

  const test = async () => {
    const token = sessionToken();
    if (!token) {
      errorToast(SIGN_IN_FIRST);
      return;
    }
    setBusy(true);
    setResult(null);
    try {
      setResult(await runMcpTest(token));
    } finally {
      setBusy(false);
    }
  };

  const copy = async () => {
    const token = sessionToken();
    if (!token) {
      errorToast("Please sign in to your Kobu account first.");
      return;
    }
    try {
      await navigator.clipboard.writeText(mcpConfigFor(target, token));
    } catch {
      errorToast("Failed to copy config to clipboard");
      return;
    }
    setCopied(true);
    successToast("MCP config copied (token included securely in clipboard)");
    window.clearTimeout(copiedTimer.current);
    copiedTimer.current = window.setTimeout(() => setCopied(false), COPIED_MS);
  };

  return { enabled, setEnabled, target, setTarget, busy, result, test, copied, copy, preview: mcpConfigFor(target, MASKED_TOKEN) };
}
