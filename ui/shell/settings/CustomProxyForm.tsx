import { Button, Input } from "@heroui/react";
import { proxyTestUrl } from "../build_settings";
import { testHostOf } from "./proxy_test";
import { useCustomProxyForm } from "./useCustomProxyForm";

const FIELD_CLASSES = { inputWrapper: "h-9 min-h-9 border border-pm-border bg-pm-input", input: "text-[12px]" };

export function CustomProxyForm() {
  const f = useCustomProxyForm();
  const status = f.result
    ? { text: f.result.message, className: f.result.ok ? "text-success" : "text-danger" }
    : { text: f.storedUrl ? `Active: ${f.storedUrl}` : "No custom proxy confirmed yet.", className: "text-pm-muted" };
  return (
    <div className="flex flex-col gap-2.5 rounded-lg border border-pm-border bg-pm-bg-3 p-3">
      <label className="flex flex-col gap-1.5">
        <span className="text-[13px] font-semibold text-pm-text">Custom proxy — requests</span>
        <Input
          size="sm"
          aria-label="Custom proxy URL for requests"
          placeholder="http://127.0.0.1:7890"
          autoComplete="off"
          value={f.url}
          onValueChange={f.setUrl}
          classNames={FIELD_CLASSES}
        />
        <span className="text-[11px] text-pm-muted">
          Confirm to test via {testHostOf(proxyTestUrl)}. Send and Auto request use the last confirmed proxy only.
        </span>
      </label>
      <div className="grid grid-cols-2 gap-2">
        <label className="flex flex-col gap-1">
          <span className="text-[12px] text-pm-muted">Username</span>
          <Input
            size="sm"
            aria-label="Custom proxy username"
            placeholder="Optional"
            autoComplete="off"
            value={f.username}
            onValueChange={f.setUsername}
            classNames={FIELD_CLASSES}
          />
        </label>
        <label className="flex flex-col gap-1">
          <span className="text-[12px] text-pm-muted">Password</span>
          <Input
            size="sm"
            type="password"
            aria-label="Custom proxy password"
            placeholder="Optional"
            autoComplete="off"
            value={f.password}
            onValueChange={f.setPassword}
            classNames={FIELD_CLASSES}
          />
        </label>
      </div>
      <div className="flex items-center gap-3">
        <p role="status" className={`min-w-0 flex-1 break-words text-[11px] ${status.className}`}>
          {status.text}
        </p>
        <Button size="sm" color="primary" isLoading={f.busy} onPress={() => void f.confirm()}>
          Confirm
        </Button>
      </div>
    </div>
  );
}
