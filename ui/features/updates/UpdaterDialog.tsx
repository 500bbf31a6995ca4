import { Button, Chip, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader, Progress } from "@heroui/react";
import { AlertTriangle, Check, Download, RefreshCw, Sparkles } from "lucide-react";
import { Fragment, type ReactNode } from "react";
import { UPDATE_STEPS, updateStepStates, type UpdateStepState } from "./update_steps";
import type { UpdaterPhase } from "./updater_rules";

export type UpdaterDialogProps = {
  isOpen: boolean;
  phase: UpdaterPhase;
  update: { version?: string; body?: string } | null;
  progress: number;
  errorMessage: string | null;
  currentVersion: string | null;
  onInstall(): void;
  onRetry(): void;
  onDismiss(): void;
};

const STEP_DOT: Record<UpdateStepState, string> = {
  done: "bg-success",
  active: "animate-pulse bg-primary",
  waiting: "bg-pm-border-strong",
};
const STEP_LABEL: Record<UpdateStepState, string> = {
  done: "text-pm-muted",
  active: "font-medium text-primary",
  waiting: "text-pm-dim",
};

function UpdateSteps({ phase }: { phase: UpdaterPhase }) {
  const states = updateStepStates(phase);
  return (
    <ol aria-label="Update steps" className="flex items-center gap-1.5 text-[11px]">
      {UPDATE_STEPS.map((step, i) => (
        <Fragment key={step}>
          {i > 0 && <li aria-hidden className="text-pm-dim">›</li>}
          <li className={`flex items-center gap-1 ${STEP_LABEL[states[i]]}`} data-state={states[i]}>
            <span aria-hidden className={`h-1.5 w-1.5 rounded-full ${STEP_DOT[states[i]]}`} />
            {step}
          </li>
        </Fragment>
      ))}
    </ol>
  );
}

type HeaderLook = { color: "danger" | "primary" | "success"; icon: ReactNode; chip: string; title: string };

function headerLook(phase: UpdaterPhase, version?: string): HeaderLook {
  if (phase === "error")
    return { color: "danger", icon: <AlertTriangle size={12} aria-hidden />, chip: "Update failed", title: "Something went wrong" };
  if (phase === "downloading")
    return {
      color: "primary",
      icon: <Download size={12} className="animate-bounce" aria-hidden />,
      chip: "Downloading",
      title: `Updating to v${version ?? ""}`,
    };
  if (phase === "installing")
    return { color: "success", icon: <Check size={12} aria-hidden />, chip: "Installing", title: `Updating to v${version ?? ""}` };
  return { color: "primary", icon: <Sparkles size={12} aria-hidden />, chip: "Software update", title: "New version available" };
}

function Header({ phase, version }: { phase: UpdaterPhase; version?: string }) {
  const look = headerLook(phase, version);
  return (
    <>
      <Chip size="sm" variant="flat" color={look.color} startContent={look.icon}>
        {look.chip}
      </Chip>
      <span>{look.title}</span>
    </>
  );
}

/** The signed self-update: offer, progress with its steps, failure. */
export function UpdaterDialog(p: UpdaterDialogProps) {
  const busy = p.phase === "downloading" || p.phase === "installing";
  const failed = p.phase === "error";
  const version = p.update?.version;
  const notes = p.update?.body?.trim() ?? "";
  return (
    <Modal
      isOpen={p.isOpen}
      placement="center"
      backdrop="blur"
      hideCloseButton={busy}
      isDismissable={!busy}
      isKeyboardDismissDisabled={busy}
      onOpenChange={(open) => {
        if (!open && !busy) p.onDismiss();
      }}
      classNames={{ backdrop: "pm-dialog-backdrop", base: "max-w-[420px] bg-pm-bg-2 text-pm-text" }}
    >
      <ModalContent>
        <ModalHeader className="flex flex-col items-start gap-2 text-[15px] font-semibold">
          <Header phase={p.phase} version={version} />
        </ModalHeader>
        <ModalBody className="gap-3 text-[13px]">
          {!failed && (
            <div className="flex items-center gap-2">
              <span className="text-pm-muted">Version</span>
              {p.currentVersion && (
                <Chip size="sm" variant="bordered">
                  v{p.currentVersion}
                </Chip>
              )}
              {version && version !== p.currentVersion && (
                <>
                  <span aria-hidden>→</span>
                  <Chip size="sm" variant="flat" color="primary">
                    v{version}
                  </Chip>
                </>
              )}
            </div>
          )}
          {failed && (
            <>
              <div role="alert" className="flex items-start gap-2 rounded-lg border border-danger/40 bg-danger/10 p-3 text-danger">
                <AlertTriangle size={16} className="mt-0.5 shrink-0" aria-hidden />
                <span>{p.errorMessage || "An unexpected error occurred during the update process."}</span>
              </div>
              <p className="text-[12px] text-pm-muted">
                Error code: <span className="font-mono">ERR_DOWNLOAD_FAILED</span>
              </p>
            </>
          )}
          {!busy && !failed && notes !== "" && (
            <div className="flex flex-col gap-1">
              <span className="text-[12px] font-medium text-pm-muted">Release notes</span>
              <div className="max-h-[88px] overflow-y-auto whitespace-pre-wrap rounded-md border border-pm-border bg-pm-bg p-2 text-[12px]">
                {notes}
              </div>
            </div>
          )}
          {busy && (
            <div className="flex flex-col gap-2">
              <div className="flex items-center justify-between text-[12px]">
                <span>{p.phase === "downloading" ? "Downloading files…" : "Installing update…"}</span>
                <span className="font-mono tabular-nums">{p.phase === "downloading" ? `${p.progress}%` : "—"}</span>
              </div>
              <Progress
                aria-label="Update progress"
                size="sm"
                color={p.phase === "downloading" ? "primary" : "success"}
                value={p.phase === "downloading" ? p.progress : undefined}
                isIndeterminate={p.phase === "installing"}
              />
              <UpdateSteps phase={p.phase} />
            </div>
          )}
        </ModalBody>
        <ModalFooter>
          {busy ? (
            <p className="text-[12px] text-pm-muted">
              {p.phase === "downloading"
                ? "Please don't close the app during the update"
                : "The app will restart automatically when done"}
            </p>
          ) : failed ? (
            <>
              <Button size="sm" variant="flat" onPress={p.onDismiss}>
                Dismiss
              </Button>
              <Button size="sm" color="danger" startContent={<RefreshCw size={14} aria-hidden />} onPress={p.onRetry}>
                Try again
              </Button>
            </>
          ) : (
            <>
              <Button size="sm" variant="flat" onPress={p.onDismiss}>
                Later
              </Button>
              <Button size="sm" color="primary" startContent={<Download size={14} aria-hidden />} onPress={p.onInstall}>
                Update now
              </Button>
            </>
          )}
        </ModalFooter>
      </ModalContent>
    </Modal>
  );
}
