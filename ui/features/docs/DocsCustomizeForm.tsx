// The "brand" step: texts, logo, accent and the page's sections.
import type { ReactNode } from "react";
import { accentSwatches, type DocsConfig } from "./docs_config";
import { DocsLogoField } from "./DocsLogoField";

const inputClass =
  "w-full rounded-lg border border-pm-border bg-pm-input px-3 py-2 text-sm text-pm-text outline-none placeholder:text-pm-dim focus:border-primary focus:ring-2 focus:ring-primary-200";

export function DocsField({ label, hint, id, children }: { label: string; hint?: string; id?: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-xs font-bold text-pm-text">
        {label}
      </label>
      {hint ? <p className="text-[11px] text-pm-muted">{hint}</p> : null}
      {children}
    </div>
  );
}

type SectionField = "showIntro" | "showEndpoints" | "showEnvVars" | "showAuth" | "showLiveTest";

const sections: { label: string; description: string; field: SectionField }[] = [
  { label: "Intro / Hero", description: "Landing section with title and description", field: "showIntro" },
  { label: "Endpoints", description: "All API endpoints with params and body", field: "showEndpoints" },
  { label: "Environment Variables", description: "Variable reference section", field: "showEnvVars" },
  { label: "Auth Info", description: "Authentication badges on endpoints", field: "showAuth" },
  { label: "Live Testing", description: "Enable API testing in exported docs", field: "showLiveTest" },
];

type TextField = "projectName" | "tagline" | "baseUrl" | "heroTitle";

const textFields: { field: TextField; label: string; hint: string; placeholder: string }[] = [
  { field: "projectName", label: "Project Name", hint: "Shown in the top bar and page title.", placeholder: "My API" },
  { field: "tagline", label: "Tagline", hint: "Short subtitle under the project name.", placeholder: "REST API v1.0" },
];

const laterFields: { field: TextField; label: string; hint: string; placeholder: string }[] = [
  { field: "baseUrl", label: "Base URL Override", hint: "Replace environment variable URLs with this base URL.", placeholder: "https://api.example.com" },
  { field: "heroTitle", label: "Hero Title", hint: "Large heading on the landing page.", placeholder: "The API docs your team deserves" },
];

export type DocsCustomizeFormProps = { config: DocsConfig; onChange: (patch: Partial<DocsConfig>) => void };

export function DocsCustomizeForm({ config, onChange }: DocsCustomizeFormProps) {
  const text = (f: (typeof textFields)[number]) => (
    <DocsField key={f.field} id={`docs-${f.field}`} label={f.label} hint={f.hint}>
      <input
        id={`docs-${f.field}`}
        className={inputClass}
        value={config[f.field]}
        placeholder={f.placeholder}
        onChange={(e) => onChange({ [f.field]: e.currentTarget.value })}
      />
    </DocsField>
  );
  return (
    <div className="flex flex-col gap-5">
      {textFields.map(text)}
      <DocsField label="Logo" hint="Upload an image file (PNG, SVG, JPG). Used in the topbar and footer.">
        <DocsLogoField
          logoFile={config.logoFile}
          logoText={config.logoText}
          onLogoFile={(logoFile) => onChange({ logoFile })}
          onLogoText={(logoText) => onChange({ logoText })}
        />
      </DocsField>
      <DocsField id="docs-accent" label="Accent Color">
        <div className="flex flex-wrap items-center gap-2">
          <input
            id="docs-accent"
            type="color"
            value={config.accentColor}
            onChange={(e) => onChange({ accentColor: e.currentTarget.value })}
            className="h-8 w-12 cursor-pointer rounded border border-pm-border bg-transparent"
          />
          {accentSwatches.map((swatch) => {
            const chosen = swatch === config.accentColor;
            return (
              <button
                key={swatch}
                type="button"
                aria-label={`Accent ${swatch}`}
                aria-pressed={chosen}
                onClick={() => onChange({ accentColor: swatch })}
                className={`rounded-md transition-transform ${chosen ? "h-7 w-7 scale-110 border-2 border-white shadow" : "h-6 w-6"}`}
                style={{ background: swatch }}
              />
            );
          })}
        </div>
      </DocsField>
      {laterFields.map(text)}
      <DocsField id="docs-heroDescription" label="Hero Description" hint="Subtitle paragraph under the hero title.">
        <textarea
          id="docs-heroDescription"
          className={`${inputClass} min-h-[60px] resize-y`}
          value={config.heroDescription}
          placeholder="Interactive documentation from your API collection."
          onChange={(e) => onChange({ heroDescription: e.currentTarget.value })}
        />
      </DocsField>
      <div className="border-t border-pm-border pt-4">
        <h3 className="mb-3 text-sm font-bold text-pm-text">Page Sections</h3>
        <div className="flex flex-col gap-3">
          {sections.map((s) => (
            <div key={s.field} className="flex items-center justify-between gap-4">
              <div className="flex flex-col">
                <span className="text-sm font-medium text-pm-text">{s.label}</span>
                <span className="text-[11px] text-pm-muted">{s.description}</span>
              </div>
              <button
                type="button"
                role="switch"
                aria-label={s.label}
                aria-checked={config[s.field]}
                onClick={() => onChange({ [s.field]: !config[s.field] })}
                className={`relative h-5 w-9 shrink-0 rounded-full transition-colors ${config[s.field] ? "bg-primary" : "bg-pm-border-strong"}`}
              >
                <span
                  aria-hidden
                  className={`absolute top-0.5 h-4 w-4 rounded-full bg-white transition-all ${config[s.field] ? "left-[18px]" : "left-0.5"}`}
                />
              </button>
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
