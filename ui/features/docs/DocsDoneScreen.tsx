// Shown in place of the whole wizard once the page was saved.
import { ArrowLeft, CircleCheckBig, Layers, Sparkles } from "lucide-react";
import { isDesktop } from "../../shell/desktop";
import type { DocsConfig } from "./docs_config";
import type { ProjectFigures } from "./docs_wizard_rules";
import { DocsLogo } from "./DocsLivePreview";
import { DocsWizardBrand } from "./DocsWizardBrand";

export type DocsDoneScreenProps = {
  config: DocsConfig;
  figures: ProjectFigures;
  savedPath: string;
  onExportAnother: () => void;
  onBack: () => void;
};

export function DocsDoneScreen({ config, figures, savedPath, onExportAnother, onBack }: DocsDoneScreenProps) {
  return (
    <main className="app-shell flex min-h-dvh flex-col bg-pm-bg text-pm-text">
      <header className="flex h-14 shrink-0 items-center border-b border-pm-border bg-pm-bg-2 px-5">
        <DocsWizardBrand />
      </header>
      <div className="flex flex-1 items-center justify-center overflow-y-auto p-6">
        <section aria-labelledby="docs-done-title" className="flex w-full max-w-md flex-col items-center gap-5 rounded-2xl border border-pm-border bg-pm-panel p-8 text-center">
          <span aria-hidden className="flex h-20 w-20 items-center justify-center rounded-full bg-success/10 ring-8 ring-success/5">
            <span className="flex h-14 w-14 items-center justify-center rounded-full bg-success/20 text-success">
              <CircleCheckBig size={30} />
            </span>
          </span>
          <div>
            <h1 id="docs-done-title" className="text-lg font-bold">
              Document Fully Generated
            </h1>
            <p className="text-sm text-pm-muted">Your API documentation has been exported successfully.</p>
          </div>
          <div className="w-full rounded-xl border border-pm-border bg-pm-bg-2 p-4">
            <div className="flex items-center gap-3 text-left">
              <DocsLogo config={config} />
              <div className="flex min-w-0 flex-col">
                <span className="truncate text-sm font-semibold">{config.projectName}</span>
                <span className="truncate text-xs text-pm-muted">{config.tagline}</span>
              </div>
            </div>
            <dl className="mt-4 grid grid-cols-3 divide-x divide-pm-border">
              {[
                [figures.endpoints, "Endpoints"],
                [figures.folders, "Folders"],
                [figures.variables, "Environments"],
              ].map(([value, label]) => (
                <div key={label} className="flex flex-col-reverse">
                  <dt className="text-[11px] text-pm-muted">{label}</dt>
                  <dd className="text-base font-bold">{value}</dd>
                </div>
              ))}
            </dl>
          </div>
          <div className="w-full rounded-lg border border-pm-border bg-pm-bg-2 px-3 py-2 text-left">
            <p className="text-[11px] text-pm-muted">{isDesktop ? "Saved to" : "Downloaded as"}</p>
            <p className="break-all font-mono text-xs">{savedPath}</p>
          </div>
          <p className="flex items-start gap-2 rounded-lg bg-primary-50 px-3 py-2 text-left text-xs text-pm-text">
            <Sparkles size={14} className="mt-0.5 shrink-0 text-primary" aria-hidden />
            This is a standalone HTML file with your branding, all endpoint data, response samples and a search over the endpoints. It
            loads no script from anywhere, so it is ready to share with your team or host on any domain.
          </p>
          <div className="flex w-full gap-3">
            <button
              type="button"
              onClick={onExportAnother}
              className="flex flex-1 items-center justify-center gap-2 rounded-lg border border-pm-border px-3 py-2 text-sm font-medium hover:border-primary"
            >
              <Layers size={14} aria-hidden /> Export Another
            </button>
            <button
              type="button"
              onClick={onBack}
              className="flex flex-1 items-center justify-center gap-2 rounded-lg bg-primary px-3 py-2 text-sm font-semibold text-white hover:opacity-90"
            >
              <ArrowLeft size={14} aria-hidden /> Back to Workspace
            </button>
          </div>
        </section>
      </div>
    </main>
  );
}
