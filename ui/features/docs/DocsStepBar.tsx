// One pill per step, joined by short connectors.
import { Check, Eye, Layers, Palette } from "lucide-react";
import { Fragment } from "react";
import { type DocsStepKey, docsWizardSteps } from "./docs_config";
import { pillDisabled, pillState } from "./docs_wizard_rules";

const icons = { layers: Layers, palette: Palette, eye: Eye };

const pillLook = {
  current: "border-primary bg-primary-100 text-primary",
  done: "border-primary-200 bg-primary-50 text-primary",
  later: "border-pm-border bg-pm-bg-2 text-pm-muted",
};

export type DocsStepBarProps = { current: DocsStepKey; nextAllowed: boolean; onStep: (step: DocsStepKey) => void };

export function DocsStepBar({ current, nextAllowed, onStep }: DocsStepBarProps) {
  return (
    <nav aria-label="Steps" className="flex items-center justify-center gap-2 py-4">
      {docsWizardSteps.map((step, i) => {
        const state = pillState(step.key, current);
        const Icon = icons[step.icon];
        return (
          <Fragment key={step.key}>
            {i > 0 ? <span aria-hidden className={`h-px w-8 ${state === "later" ? "bg-pm-border" : "bg-primary"}`} /> : null}
            <button
              type="button"
              aria-label={step.label}
              aria-current={state === "current" ? "step" : undefined}
              disabled={pillDisabled(step.key, current, nextAllowed)}
              onClick={() => onStep(step.key)}
              className={`flex items-center gap-2 rounded-full border px-3 py-1.5 text-xs font-medium transition-colors disabled:cursor-not-allowed ${pillLook[state]}`}
            >
              <span
                aria-hidden
                className={`flex h-5 w-5 items-center justify-center rounded-full text-[10px] font-bold ${
                  state === "later" ? "bg-pm-bg-3 text-pm-muted" : "bg-primary text-white"
                }`}
              >
                {state === "done" ? <Check size={12} /> : i + 1}
              </span>
              <Icon size={14} aria-hidden />
              <span className="hidden sm:inline">{step.label}</span>
            </button>
          </Fragment>
        );
      })}
    </nav>
  );
}
