import { Button } from "@heroui/react";
import { Download, RefreshCw, Trash2 } from "lucide-react";
import { ConfirmDialog } from "../../shell/dialogs/ConfirmDialog";
import { logDetailsLine, logStatusColor, logStatusLabel } from "./log_row";
import { formatLogTime } from "./log_time";
import type { RequestLogEntry } from "./request_log_commands";
import { useRequestLogsPanel } from "./useRequestLogsPanel";

const ICON_BUTTON = "h-7 w-7 min-w-7 text-pm-muted data-[hover=true]:text-pm-text";

function LogRow({ entry, timeZone }: { entry: RequestLogEntry; timeZone: string }) {
  return (
    <li className="flex flex-col gap-0.5 border-b border-pm-border px-3 py-2 last:border-b-0">
      <div className="flex min-w-0 items-center gap-2 text-[11px]">
        <span className="shrink-0 font-mono text-pm-dim">{formatLogTime(entry.timestampUtc, timeZone)}</span>
        <span className={`shrink-0 font-mono font-semibold ${logStatusColor(entry.status)}`}>{logStatusLabel(entry.status)}</span>
        <span className="shrink-0 font-mono font-bold text-pm-orange">{entry.method}</span>
        {entry.clientIp ? <span className="shrink-0 font-mono text-pm-muted">{entry.clientIp}</span> : null}
        {entry.userLabel ? <span className="min-w-0 truncate text-pm-muted">· {entry.userLabel}</span> : null}
      </div>
      <div className="break-all font-mono text-[12px] text-pm-text">{entry.url}</div>
      <div className="text-[10px] text-pm-dim">{logDetailsLine(entry)}</div>
    </li>
  );
}

/** The request log of this device, newest first. */
export function RequestLogsPanel() {
  const p = useRequestLogsPanel();
  if (!p.desktop) {
    return <p className="text-[12px] text-pm-muted">Request logs are available in the desktop app.</p>;
  }
  const empty = p.entries.length === 0;
  return (
    <section aria-label="Request logs" className="flex flex-col gap-2">
      <div className="flex items-start gap-3">
        <p className="min-w-0 flex-1 text-[12px] text-pm-muted">
          User-sent HTTP requests only (Send / Auto request). App API calls are not logged. Timestamps in{" "}
          <span className="font-mono text-pm-text">{p.timeZone}</span>.
        </p>
        <div className="flex shrink-0 items-center gap-1">
          <Button
            isIconOnly
            size="sm"
            variant="light"
            aria-label="Export logs"
            title="Export logs"
            className={ICON_BUTTON}
            isDisabled={empty}
            isLoading={p.exporting}
            onPress={() => void p.exportShown()}
          >
            <Download size={15} aria-hidden />
          </Button>
          <Button
            isIconOnly
            size="sm"
            variant="light"
            aria-label="Refresh logs"
            title="Refresh logs"
            className={ICON_BUTTON}
            isLoading={p.loading}
            onPress={() => void p.refresh()}
          >
            <RefreshCw size={15} aria-hidden />
          </Button>
          <Button
            isIconOnly
            size="sm"
            variant="light"
            color="danger"
            aria-label="Clear logs"
            title="Clear logs"
            className="h-7 w-7 min-w-7 text-danger"
            isDisabled={empty}
            onPress={p.openConfirm}
          >
            <Trash2 size={15} aria-hidden />
          </Button>
        </div>
      </div>
      <div className="max-h-[min(22rem,50vh)] overflow-y-auto rounded-lg border border-pm-border bg-pm-bg-3">
        {empty ? (
          <p className="px-3 py-6 text-center text-[12px] text-pm-muted">No requests logged yet.</p>
        ) : (
          <ul aria-label="Logged requests">
            {p.entries.map((entry, index) => (
              <LogRow key={`${entry.timestampUtc}-${index}`} entry={entry} timeZone={p.timeZone} />
            ))}
          </ul>
        )}
      </div>
      <ConfirmDialog
        isOpen={p.confirmOpen}
        title="Clear all request logs?"
        description="This permanently removes all saved request logs from this device. This action cannot be undone."
        confirmLabel="Clear all logs"
        cancelLabel="Cancel"
        confirmColor="danger"
        isConfirmLoading={p.clearing}
        onOpenChange={p.setConfirmOpen}
        onConfirm={p.clearAll}
      />
    </section>
  );
}
