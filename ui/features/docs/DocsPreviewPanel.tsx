// The "preview" step: the project's figures, the miniature of the page and where it goes.
import { FolderOpen, Layers, Shield, TriangleAlert, Zap } from "lucide-react";
import { isDesktop } from "../../shell/desktop";
import type { DocsConfig } from "./docs_config";
import { figureColours } from "./docs_look";
import type { ProjectFigures } from "./docs_wizard_rules";
import { DocsLivePreview } from "./DocsLivePreview";

export function DocsPreviewPanel({ config, figures }: { config: DocsConfig; figures: ProjectFigures }) {
  const tiles = [
    { value: figures.endpoints, label: "Endpoints", Icon: Layers, colour: figureColours.endpoints },
    { value: figures.folders, label: "Folders", Icon: FolderOpen, colour: figureColours.folders },
    { value: figures.variables, label: "Env Vars", Icon: Zap, colour: figureColours.variables },
    { value: figures.secured, label: "Secured", Icon: Shield, colour: figureColours.secured },
  ];
  const sharesValues = config.showEnvVars && figures.variables > 0;
  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-4 gap-3">
        {tiles.map(({ value, label, Icon, colour }) => (
          <div key={label} className="flex flex-col items-center gap-1 rounded-xl border border-pm-border bg-pm-panel py-3">
            <Icon size={16} style={{ color: colour }} aria-hidden />
            <span className="text-lg font-bold text-pm-text">{value}</span>
            <span className="text-[11px] text-pm-muted">{label}</span>
          </div>
        ))}
      </div>
      <DocsLivePreview config={config} figures={figures} />
      {sharesValues ? (
        <p role="note" className="flex items-start gap-2 rounded-lg border border-pm-border bg-pm-bg-2 px-3 py-2 text-xs text-pm-warning">
          <TriangleAlert size={14} className="mt-0.5 shrink-0" aria-hidden />
          The values of the project's {figures.variables === 1 ? "variable" : `${figures.variables} variables`} will be written into the page
          as they are. Turn off "Environment Variables" to leave them out.
        </p>
      ) : null}
      <p className="flex items-center gap-2 text-xs text-pm-muted">
        <FolderOpen size={14} aria-hidden />
        {isDesktop ? "A file dialog will open to choose where to save your document." : "The document will be downloaded to your browser's download folder."}
      </p>
    </div>
  );
}
