import { ChevronDown } from "lucide-react";
import { AppSettingsStore, useAppSettings } from "../app_settings_store";
import { logTimezoneOptions } from "./log_timezone_options";
import { RequestLogsPanel } from "../../features/request_log/RequestLogsPanel";

export function RequestLogSettings() {
  const zone = useAppSettings((s) => s.logTimezone);
  return (
    <div className="flex flex-col gap-4">
      <label className="flex max-w-xs flex-col gap-1.5">
        <span className="text-[12px] font-medium text-pm-text">Display timezone</span>
        <span className="relative">
          {/* The native look ignores the palette in dark; the chevron is drawn here instead. */}
          <select
            aria-label="Log timezone"
            value={zone}
            onChange={(e) => AppSettingsStore.getState().setLogTimezone(e.target.value)}
            className="h-9 w-full appearance-none rounded-md border border-pm-border bg-pm-input pl-2 pr-8 text-[12px] text-pm-text outline-none focus:border-pm-orange"
          >
            {logTimezoneOptions.map((option) => (
              <option key={option.key} value={option.key}>
                {option.label}
              </option>
            ))}
          </select>
          <ChevronDown size={14} aria-hidden className="pointer-events-none absolute right-2 top-1/2 -translate-y-1/2 text-pm-muted" />
        </span>
      </label>
      <RequestLogsPanel />
    </div>
  );
}
