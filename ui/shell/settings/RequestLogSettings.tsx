import { AppSettingsStore, useAppSettings } from "../app_settings_store";
import { logTimezoneOptions } from "./log_timezone_options";
import { RequestLogsPanel } from "../../features/request_log/RequestLogsPanel";

export function RequestLogSettings() {
  const zone = useAppSettings((s) => s.logTimezone);
  return (
    <div className="flex flex-col gap-4">
      <label className="flex max-w-xs flex-col gap-1.5">
        <span className="text-[12px] font-medium text-pm-text">Display timezone</span>
        <select
          aria-label="Log timezone"
          value={zone}
          onChange={(e) => AppSettingsStore.getState().setLogTimezone(e.target.value)}
          className="h-9 rounded-md border border-pm-border bg-pm-input px-2 text-[12px] text-pm-text outline-none focus:border-pm-orange"
        >
          {logTimezoneOptions.map((option) => (
            <option key={option.key} value={option.key}>
              {option.label}
            </option>
          ))}
        </select>
      </label>
      <RequestLogsPanel />
    </div>
  );
}
