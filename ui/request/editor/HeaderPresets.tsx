import type { KeyValueRow } from "../editor_request";
import { applyHeaderPreset, headerPresets } from "./header_presets";

type HeaderPresetsProps = { headers: KeyValueRow[]; onChange(patch: { headers: KeyValueRow[] }): void };

export function HeaderPresets({ headers, onChange }: HeaderPresetsProps) {
  return (
    <section aria-label="Preset headers" className="rounded-md border border-pm-border bg-pm-bg-2 p-2.5">
      <h3 className="mb-2 text-[11px] font-semibold text-pm-muted">Preset headers</h3>
      <div className="flex flex-wrap gap-1.5">
        {headerPresets.map((preset) => (
          <button
            key={preset.id}
            type="button"
            title={preset.value ? `${preset.key}: ${preset.value}` : preset.key}
            className="h-6 rounded-full border border-pm-border bg-pm-input px-2.5 text-[11px] font-medium text-pm-text hover:border-pm-orange hover:text-pm-orange"
            onClick={() => onChange({ headers: applyHeaderPreset(headers, preset) })}
          >
            {preset.key}
          </button>
        ))}
      </div>
    </section>
  );
}
