// A miniature browser window showing roughly what the exported page will look like.
import { Check } from "lucide-react";
import type { DocsConfig } from "./docs_config";
import { previewLook } from "./docs_look";
import { logoLetter, methodBadgeLook, previewFileName, type ProjectFigures } from "./docs_wizard_rules";

const featureChips = ["Code Snippets", "Response Examples", "Auth Info", "Search"];

export function DocsLogo({ config, size = 32 }: { config: DocsConfig; size?: number }) {
  if (config.logoFile !== "") {
    return <img src={config.logoFile} alt="Logo" className="shrink-0 rounded-md object-contain" style={{ width: size, height: size }} />;
  }
  return (
    <span
      aria-hidden
      className="flex shrink-0 items-center justify-center rounded-md font-mono font-semibold text-white"
      style={{ width: size, height: size, background: config.accentColor, fontSize: size / 2 }}
    >
      {logoLetter(config.logoText)}
    </span>
  );
}

export function DocsLivePreview({ config, figures }: { config: DocsConfig; figures: ProjectFigures }) {
  const rows = figures.samples.length > 0 ? figures.samples : null;
  return (
    <section aria-label="Live Preview" className="overflow-hidden rounded-xl border border-pm-border">
      <h3 className="bg-pm-panel px-4 py-2 text-xs font-bold text-pm-text">Live Preview</h3>
      <div className="relative flex items-center px-3 py-2" style={{ background: previewLook.titleBar }}>
        <span className="flex gap-1.5" aria-hidden>
          {previewLook.dots.map((dot) => (
            <span key={dot} className="h-2.5 w-2.5 rounded-full opacity-60" style={{ background: dot }} />
          ))}
        </span>
        <span className="absolute inset-x-0 text-center font-mono text-[11px] text-white/60">{previewFileName(config.projectName)}</span>
      </div>
      <div className="flex flex-col gap-3 p-5 text-white" style={{ background: previewLook.body }}>
        <div className="flex items-center gap-2">
          <DocsLogo config={config} size={28} />
          <div className="flex min-w-0 flex-col leading-tight">
            <span className="truncate text-sm font-bold">{config.projectName || "API"}</span>
            <span className="truncate text-[10px] text-white/50">{config.tagline}</span>
          </div>
        </div>
        <span className="text-[10px] font-semibold uppercase tracking-[0.2em]" style={{ color: config.accentColor }}>
          API Reference
        </span>
        <div>
          <p className="text-lg font-extrabold">{config.heroTitle || "Your API Title"}</p>
          <p className="text-xs text-white/60">{config.heroDescription || "Description..."}</p>
        </div>
        <div className="flex gap-6 font-mono">
          {[
            [figures.endpoints, "Endpoints"],
            [figures.folders, "Groups"],
            [figures.secured, "Secured"],
          ].map(([value, label]) => (
            <div key={label} className="flex flex-col">
              <span className="text-base font-bold">{value}</span>
              <span className="text-[10px] text-white/50">{label}</span>
            </div>
          ))}
        </div>
        <ul className="flex flex-col gap-1.5">
          {rows ? (
            rows.map((row, i) => {
              const look = methodBadgeLook(row.method);
              return (
                <li key={i} className="flex items-center gap-2 rounded-md bg-white/5 px-2 py-1.5">
                  <span className="rounded px-1.5 py-0.5 font-mono text-[10px] font-bold" style={look}>
                    {row.method}
                  </span>
                  <span className="min-w-0 flex-1 truncate font-mono text-[11px]">{row.url}</span>
                  <span className="max-w-[120px] truncate text-[11px] text-white/50">{row.name}</span>
                </li>
              );
            })
          ) : (
            <li className="flex items-center gap-2 rounded-md bg-white/5 px-2 py-1.5">
              <span className="rounded px-1.5 py-0.5 font-mono text-[10px] font-bold" style={previewLook.placeholderBadge}>
                GET
              </span>
              <span className="font-mono text-[11px]">/api/v1/resource</span>
            </li>
          )}
        </ul>
        <div className="flex flex-wrap gap-2">
          {featureChips.map((chip) => (
            <span key={chip} className="flex items-center gap-1 rounded-full bg-white/5 px-2 py-0.5 text-[10px] text-white/70">
              <Check size={10} aria-hidden /> {chip}
            </span>
          ))}
        </div>
      </div>
    </section>
  );
}
