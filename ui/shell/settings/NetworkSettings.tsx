import { Switch } from "@heroui/react";
import { AppSettingsStore, useAppSettings } from "../app_settings_store";
import { CustomProxyForm } from "./CustomProxyForm";

function ProxySwitchCard({ title, text, label, isSelected, onChange }: {
  title: string;
  text: string;
  label: string;
  isSelected: boolean;
  onChange(value: boolean): void;
}) {
  return (
    <div className="flex items-start gap-3 rounded-lg border border-pm-border bg-pm-bg-3 p-3">
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <span className="text-[13px] font-semibold text-pm-text">{title}</span>
        <span className="text-[11px] text-pm-muted">{text}</span>
      </div>
      <Switch size="sm" aria-label={label} isSelected={isSelected} onValueChange={onChange} />
    </div>
  );
}

export function NetworkSettings() {
  const forRequests = useAppSettings((s) => s.useSystemProxyForRequests);
  const forApp = useAppSettings((s) => s.useSystemProxyForApp);
  const store = AppSettingsStore.getState();
  return (
    <div className="flex flex-col gap-3">
      <ProxySwitchCard
        title="System proxy — requests"
        text="Route Send and Auto request HTTP traffic through OS proxy settings. Off by default for faster requests."
        label="Use system proxy for requests"
        isSelected={forRequests}
        onChange={store.setUseSystemProxyForRequests}
      />
      <CustomProxyForm />
      <ProxySwitchCard
        title="System proxy — app"
        text="Route the app's own service calls (sign-in, workspaces) through OS proxy settings. Off by default."
        label="Use system proxy for app"
        isSelected={forApp}
        onChange={store.setUseSystemProxyForApp}
      />
    </div>
  );
}
