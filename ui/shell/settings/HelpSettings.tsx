import { Button } from "@heroui/react";
import { CircleHelp, Play } from "lucide-react";

export const ONBOARDING_START_DELAY_MS = 160;

const SETUP_STEPS = [
  "1) Create or switch to a workspace from top-left workspace switcher.",
  "2) Click + in sidebar header to create your first project.",
  "3) Open project menu and create a folder.",
  "4) Open folder menu and create a request.",
  "5) Set URL/method in request bar and press Send.",
];

export function HelpSettings({ onClose, onStartOnboarding }: { onClose(): void; onStartOnboarding(): void }) {
  const start = () => {
    onClose();
    window.setTimeout(onStartOnboarding, ONBOARDING_START_DELAY_MS);
  };
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-col gap-3 rounded-xl border border-pm-border bg-pm-bg-3 p-4">
        <div className="flex items-start gap-3">
          <div className="flex min-w-0 flex-1 flex-col gap-1">
            <span className="text-[13px] font-semibold text-pm-text">Quick onboarding tour</span>
            <span className="text-[12px] text-pm-muted">Guided walkthrough for workspace, project tree, folder, request, and sending.</span>
          </div>
          <CircleHelp size={18} className="shrink-0 text-pm-muted" aria-hidden />
        </div>
        <Button
          size="sm"
          className="w-fit bg-pm-orange text-white data-[hover=true]:bg-pm-orange-hover"
          startContent={<Play size={14} />}
          onPress={start}
        >
          Start onboarding
        </Button>
      </div>
      <div className="flex flex-col gap-2 rounded-xl border border-pm-border bg-pm-bg-3 p-4">
        <span className="text-[12px] font-semibold text-pm-text">First-time setup flow</span>
        <ol className="flex flex-col gap-1 text-[12px] text-pm-muted">
          {SETUP_STEPS.map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ol>
      </div>
    </div>
  );
}
