import { ConfirmDialog } from "../../shell/dialogs/ConfirmDialog";
import { UNSAVED_CLOSE_QUESTION } from "../../shell/guards/AppCloseGuard";
import { InstallerDownloadDialog } from "./InstallerDownloadDialog";
import { UpdaterDialog } from "./UpdaterDialog";
import { useApiAppVersionCheck, useAppUpdater } from "./update_contexts";

/** Both update dialogs, and the unsaved-changes question before a self-update restarts. */
export function UpdateDialogsHost() {
  const u = useAppUpdater();
  const r = useApiAppVersionCheck();
  return (
    <>
      <UpdaterDialog
        isOpen={u.isModalOpen && !u.isAskingUnsaved}
        phase={u.phase}
        update={u.update}
        progress={u.progress}
        errorMessage={u.errorMessage}
        currentVersion={u.currentVersion}
        onInstall={() => void u.installUpdate()}
        onRetry={() => void u.checkForUpdate()}
        onDismiss={u.dismissUpdate}
      />
      <ConfirmDialog
        isOpen={u.isAskingUnsaved}
        {...UNSAVED_CLOSE_QUESTION}
        onOpenChange={(open) => {
          if (!open) u.postponeInstall();
        }}
        onConfirm={() => void u.confirmInstall()}
      />
      <InstallerDownloadDialog
        isOpen={r.isOpen}
        release={r.available}
        currentVersion={r.currentVersion}
        downloadUrl={r.downloadUrl}
        phase={r.phase}
        progress={r.progress}
        errorMessage={r.errorMessage}
        savedFilePath={r.savedFilePath}
        onDownload={() => void r.download()}
        onDismiss={r.dismiss}
      />
    </>
  );
}
