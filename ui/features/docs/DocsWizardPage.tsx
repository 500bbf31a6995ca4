// "/export-docs": three steps from a project of the active workspace to a standalone
// documentation page saved as a file.
import { ArrowLeft, ArrowRight, Download, Eye, FolderOpen, LoaderCircle, Palette } from "lucide-react";
import type { ReactNode } from "react";
import { DocsCustomizeForm } from "./DocsCustomizeForm";
import { DocsDoneScreen } from "./DocsDoneScreen";
import { DocsPreviewPanel } from "./DocsPreviewPanel";
import { DocsProjectPicker } from "./DocsProjectPicker";
import { DocsStepBar } from "./DocsStepBar";
import { DocsWizardBrand } from "./DocsWizardBrand";
import { useDocsWizard } from "./useDocsWizard";

function StepHeading({ icon, title, line }: { icon: ReactNode; title: string; line: string }) {
  return (
    <div className="mb-5 flex flex-col items-center gap-2 text-center">
      <span aria-hidden className="flex h-11 w-11 items-center justify-center rounded-xl bg-primary-50 text-primary">
        {icon}
      </span>
      <h2 className="text-lg font-bold text-pm-text">{title}</h2>
      <p className="text-sm text-pm-muted">{line}</p>
    </div>
  );
}

export function DocsWizardPage() {
  const w = useDocsWizard();
  if (w.step === "done" && w.savedPath !== null) {
    return <DocsDoneScreen config={w.config} figures={w.figures} savedPath={w.savedPath} onExportAnother={w.exportAnother} onBack={w.back} />;
  }
  return (
    <main className="app-shell flex h-dvh flex-col bg-pm-bg text-pm-text">
      <header className="flex h-14 shrink-0 items-center justify-between border-b border-pm-border bg-pm-bg-2 px-5">
        <DocsWizardBrand />
        <button type="button" onClick={w.back} className="flex items-center gap-1.5 rounded-md px-2 py-1 text-sm text-pm-muted hover:text-pm-text">
          <ArrowLeft size={14} aria-hidden /> Back
        </button>
      </header>
      <DocsStepBar current={w.current} nextAllowed={w.nextAllowed} onStep={w.goToStep} />
      <div className="min-h-0 flex-1 overflow-y-auto px-4 pb-6">
        <div className="mx-auto w-full max-w-2xl">
          {w.current === "select" ? (
            <>
              <StepHeading icon={<FolderOpen size={20} />} title="Choose a Project" line="Select the project you want to export as API documentation." />
              <DocsProjectPicker treeState={w.treeState} projects={w.projects} selected={w.project} onSelect={w.selectProject} />
            </>
          ) : null}
          {w.current === "brand" ? (
            <>
              <StepHeading icon={<Palette size={20} />} title="Customize Your Docs" line="Personalize the look and feel of your exported documentation." />
              <DocsCustomizeForm config={w.config} onChange={w.updateConfig} />
            </>
          ) : null}
          {w.current === "preview" && w.project ? (
            <>
              <StepHeading icon={<Eye size={20} />} title="Preview & Export" line="Review your documentation before exporting." />
              <DocsPreviewPanel config={w.config} figures={w.figures} />
            </>
          ) : null}
        </div>
      </div>
      <footer className="flex shrink-0 items-center justify-between border-t border-pm-border bg-pm-bg-2 px-5 py-3">
        <button
          type="button"
          disabled={w.current === "select"}
          onClick={w.previous}
          className="flex items-center gap-1.5 rounded-lg border border-pm-border px-3 py-1.5 text-sm text-pm-text disabled:cursor-not-allowed disabled:opacity-40"
        >
          <ArrowLeft size={14} aria-hidden /> Previous
        </button>
        {w.current === "preview" ? (
          <button
            type="button"
            disabled={w.generating}
            onClick={() => void w.generate()}
            className="flex items-center gap-2 rounded-lg bg-primary px-5 py-2 text-sm font-semibold text-white hover:opacity-90 disabled:cursor-wait disabled:opacity-70"
          >
            {w.generating ? <LoaderCircle size={16} className="animate-spin" aria-hidden /> : <Download size={16} aria-hidden />}
            Generate Document
          </button>
        ) : (
          <button
            type="button"
            disabled={!w.nextAllowed}
            onClick={w.next}
            className="flex items-center gap-1.5 rounded-lg bg-primary px-4 py-1.5 text-sm font-semibold text-white hover:opacity-90 disabled:cursor-not-allowed disabled:opacity-40"
          >
            Next <ArrowRight size={14} aria-hidden />
          </button>
        )}
      </footer>
    </main>
  );
}
