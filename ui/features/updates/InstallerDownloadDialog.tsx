import { Button, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader, Progress } from "@heroui/react";
import { CheckCircle2, Download, Folder } from "lucide-react";
import type { AppVersion } from "../../service/records";
import { revealInFolder } from "../../shell/files/reveal_in_folder";
import { isDesktop } from "../../request/send_bridge";
import { fileNameOfPath } from "./update_steps";
import type { ReleaseCheckPhase } from "./useApiAppVersionCheckState";

export type InstallerDownloadDialogProps = {
  isOpen: boolean;
  release: AppVersion | null;
  currentVersion: string | null;
  downloadUrl: string;
  phase: ReleaseCheckPhase;
  progress: number;
  errorMessage: string | null;
  savedFilePath: string | null;
  onDownload(): void;
  onDismiss(): void;
};

function title(phase: ReleaseCheckPhase, version: string): string {
  if (phase === "error") return "Download failed";
  if (phase === "done") return "Download complete";
  if (phase === "downloading") return `Downloading v${version}`;
  return `Version ${version} is available`;
}

/** The release-list offer: save this platform's installer into the Downloads folder. */
export function InstallerDownloadDialog(p: InstallerDownloadDialogProps) {
  if (!p.release) return null;
  const downloading = p.phase === "downloading";
  const done = p.phase === "done";
  const failed = p.phase === "error";
  const description = typeof p.release.description === "string" ? p.release.description.trim() : "";
  const desktop = isDesktop();
  const reveal = () => void revealInFolder(p.savedFilePath);
  return (
    <Modal
      isOpen={p.isOpen}
      size="md"
      placement="center"
      backdrop="blur"
      hideCloseButton={downloading}
      isDismissable={!downloading}
      isKeyboardDismissDisabled={downloading}
      onOpenChange={(open) => {
        if (!open && !downloading) p.onDismiss();
      }}
      classNames={{ backdrop: "pm-dialog-backdrop", base: "bg-pm-bg-2 text-pm-text" }}
    >
      <ModalContent>
        <ModalHeader className="flex flex-col gap-1">
          <span className="text-[10px] font-semibold uppercase tracking-wide text-pm-muted">App update</span>
          <span className="text-[15px] font-semibold">{title(p.phase, p.release.version)}</span>
        </ModalHeader>
        <ModalBody className="gap-3 text-[13px]">
          {!failed && (
            <p className="flex gap-2">
              <span className="text-pm-muted">Installed</span>
              <span className="font-mono">{p.currentVersion ? `v${p.currentVersion}` : "—"}</span>
            </p>
          )}
          {description !== "" && !downloading && !done && <p className="whitespace-pre-wrap">{description}</p>}
          {p.downloadUrl === "" && !downloading && (
            <p role="alert" className="text-danger">
              No download URL for this platform. Check appVersions on the API.
            </p>
          )}
          {downloading && (
            <div className="flex flex-col gap-2">
              <div className="flex items-center justify-between text-[12px]">
                <span>Downloading installer…</span>
                <span className="font-mono tabular-nums">{p.progress}%</span>
              </div>
              <Progress
                aria-label="Download progress"
                size="sm"
                color="primary"
                value={p.progress}
                isIndeterminate={p.progress === 0}
              />
            </div>
          )}
          {done && (
            <div className="flex flex-col gap-2">
              <div role="status" className="flex items-center gap-2 rounded-lg border border-success/40 bg-success/10 p-3 text-success">
                <CheckCircle2 size={16} aria-hidden />
                <span>Installer saved to your Downloads folder.</span>
              </div>
              {p.savedFilePath && (
                <div className="flex items-center justify-between gap-2">
                  <span className="truncate font-mono text-[12px]" title={p.savedFilePath}>
                    {fileNameOfPath(p.savedFilePath)}
                  </span>
                  {desktop && (
                    <Button size="sm" variant="light" color="primary" onPress={reveal}>
                      Show in folder
                    </Button>
                  )}
                </div>
              )}
              <p className="text-[12px] text-pm-muted">Run the installer to complete the update.</p>
            </div>
          )}
          {failed && (
            <div role="alert" className="rounded-lg border border-danger/40 bg-danger/10 p-3 text-danger">
              {p.errorMessage || "Could not download the update."}
            </div>
          )}
        </ModalBody>
        <ModalFooter>
          {downloading ? (
            <p className="text-[12px] text-pm-muted">Keep the app open until the download finishes.</p>
          ) : done ? (
            <>
              {desktop && p.savedFilePath && (
                <Button size="sm" variant="flat" startContent={<Folder size={14} aria-hidden />} onPress={reveal}>
                  Open folder
                </Button>
              )}
              <Button size="sm" color="primary" onPress={p.onDismiss}>
                Done
              </Button>
            </>
          ) : (
            <>
              <Button size="sm" variant="flat" onPress={p.onDismiss}>
                Later
              </Button>
              <Button
                size="sm"
                color="primary"
                startContent={<Download size={14} aria-hidden />}
                isDisabled={!failed && p.downloadUrl === ""}
                onPress={p.onDownload}
              >
                {failed ? "Retry" : "Download"}
              </Button>
            </>
          )}
        </ModalFooter>
      </ModalContent>
    </Modal>
  );
}
