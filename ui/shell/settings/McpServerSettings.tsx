import { Button, Switch, Tab, Tabs } from "@heroui/react";
import { Check, Copy, Cpu, Play, ShieldCheck } from "lucide-react";
import { mcpEndpointUrl } from "../build_settings";
import { MCP_TARGETS, type McpAgentTarget } from "./mcp_config";
import { useMcpServerSettings } from "./useMcpServerSettings";

const TAGS = ["Backend Route Sync", "Auto Examples (200/422)", "Frontend Contract"];

export function McpServerSettings() {
  const m = useMcpServerSettings();
  return (
    <div className="flex flex-col gap-3">
      <div className="pm-mcp-hero flex items-start gap-3 rounded-lg border border-pm-border p-3">
        <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md bg-primary-100 text-pm-orange">
          <Cpu size={16} aria-hidden />
        </span>
        <div className="flex min-w-0 flex-1 flex-col gap-1.5">
          <div className="flex items-center gap-2">
            <span className="text-[13px] font-semibold text-pm-text">Kobu MCP Server</span>
            {m.enabled ? (
              <span className="inline-flex items-center gap-1 rounded-full bg-success/15 px-1.5 text-[10px] font-semibold text-success">
                <span aria-hidden className="h-1.5 w-1.5 animate-pulse rounded-full bg-success" />
                Active
              </span>
            ) : null}
          </div>
          <p className="text-[12px] text-pm-muted">
            Connect AI agents (Cursor, Antigravity, Windsurf, Claude) to your Kobu workspaces using your current session — without exposing your token on screen.
          </p>
          <div className="flex flex-wrap gap-1.5">
            {TAGS.map((tag) => (
              <span key={tag} className="rounded border border-pm-border bg-pm-bg-3 px-1.5 text-[10px] text-pm-muted">
                {tag}
              </span>
            ))}
          </div>
        </div>
        <Switch size="sm" aria-label="Enable Kobu MCP Server" isSelected={m.enabled} onValueChange={m.setEnabled} />
      </div>
      {m.enabled ? (
        <div className="flex flex-col gap-2.5 rounded-lg border border-pm-border bg-pm-bg-3 p-3">
          <div className="flex flex-wrap items-center gap-2">
            <span className="inline-flex items-center gap-1 rounded-full bg-success/15 px-2 py-0.5 text-[11px] font-medium text-success">
              <ShieldCheck size={12} aria-hidden />
              Token linked from session
            </span>
            <code className="min-w-0 truncate rounded bg-pm-input px-1.5 py-0.5 font-mono text-[11px] text-pm-text">{mcpEndpointUrl}</code>
            <Button size="sm" variant="flat" className="ml-auto" startContent={m.busy ? null : <Play size={13} />} isLoading={m.busy} onPress={() => void m.test()}>
              Test MCP
            </Button>
          </div>
          {m.result ? (
            <p role="status" className={`text-[11px] ${m.result.ok ? "text-success" : "text-danger"}`}>
              {m.result.message}
            </p>
          ) : null}
          <div className="flex items-center gap-2">
            <Tabs
              aria-label="MCP Agent Target"
              variant="underlined"
              size="sm"
              selectedKey={m.target}
              onSelectionChange={(key) => m.setTarget(String(key) as McpAgentTarget)}
            >
              {MCP_TARGETS.map((t) => (
                <Tab key={t.key} title={t.label} />
              ))}
            </Tabs>
            <Button
              size="sm"
              className="ml-auto bg-pm-orange text-white"
              startContent={m.copied ? <Check size={13} /> : <Copy size={13} />}
              onPress={() => void m.copy()}
            >
              {m.copied ? "Copied" : "Copy Config"}
            </Button>
          </div>
          <pre aria-label="MCP config preview" className="max-h-[13rem] overflow-auto rounded-md border border-pm-border bg-pm-input p-2.5 font-mono text-[11px] text-pm-text">
            {m.preview}
          </pre>
          <p className="text-[11px] text-pm-muted">Your token is masked in the preview and automatically injected when you click Copy Config.</p>
        </div>
      ) : (
        <p className="text-[12px] text-pm-muted">Turn on the switch above to generate ready-to-paste MCP configs for your AI coding agents.</p>
      )}
    </div>
  );
}
