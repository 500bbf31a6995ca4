import { Select, SelectItem } from "@heroui/react";
import { AppSettingsStore, useAppSettings } from "../app_settings_store";
import { logTimezoneOptions } from "./log_timezone_options";
import { RequestLogsPanel } from "./settings_slots";

export function RequestLogSettings() {
  const zone = useAppSettings((s) => s.logTimezone);
  return (
    <div className="flex flex-col gap-4">
      <Select
        size="sm"
        label="Display timezone"
        labelPlacement="outside"
        aria-label="Log timezone"
        selectedKeys={new Set([zone])}
        disallowEmptySelection
        onSelectionChange={(keys) => {
          const key = Array.from(keys)[0];
          if (key !== undefined) AppSettingsStore.getState().setLogTimezone(String(key));
        }}
        className="max-w-xs"
      >
        {logTimezoneOptions.map((option) => (
          <SelectItem key={option.key}>{option.label}</SelectItem>
        ))}
      </Select>
      <RequestLogsPanel />
    </div>
  );
}
