// The log panel's list, loaded at mount and on demand, with its export and clear flows.
import { useCallback, useEffect, useRef, useState } from "react";
import { isDesktop } from "../../request/send_bridge";
import { useAppSettings } from "../../shell/app_settings_store";
import { error as errorToast, success as successToast } from "../../shell/toasts";
import { clearRequestLogs, getRequestLogs, type RequestLogEntry } from "./request_log_commands";
import { exportRequestLogs } from "./request_log_export";

// More than the command's own default of 100.
const PANEL_LIMIT = 150;

export function useRequestLogsPanel() {
  const desktop = isDesktop();
  const timeZone = useAppSettings((s) => s.logTimezone);
  const [entries, setEntries] = useState<RequestLogEntry[]>([]);
  const [loading, setLoading] = useState(false);
  const [exporting, setExporting] = useState(false);
  const [confirmOpen, setConfirmOpen] = useState(false);
  const [clearing, setClearing] = useState(false);
  const mounted = useRef(true);

  // Rejects when the command fails; the list then stays as it was.
  const fetchList = useCallback(async () => {
    setLoading(true);
    try {
      const list = await getRequestLogs(PANEL_LIMIT);
      if (mounted.current) setEntries(Array.isArray(list) ? list : []);
    } finally {
      if (mounted.current) setLoading(false);
    }
  }, []);

  const refresh = useCallback(() => fetchList().catch(() => {}), [fetchList]);

  useEffect(() => {
    mounted.current = true;
    if (desktop) void refresh();
    return () => {
      mounted.current = false;
    };
  }, [desktop, refresh]);

  const exportShown = async () => {
    if (exporting || entries.length === 0) return;
    setExporting(true);
    try {
      const result = await exportRequestLogs(entries, timeZone);
      if (result.status === "saved") successToast("Request logs exported");
    } catch {
      errorToast("Could not export request logs");
    } finally {
      if (mounted.current) setExporting(false);
    }
  };

  const clearAll = async () => {
    setClearing(true);
    try {
      await clearRequestLogs();
      await fetchList();
      successToast("Request logs cleared");
    } catch {
      errorToast("Could not clear request logs");
    } finally {
      if (mounted.current) {
        setClearing(false);
        setConfirmOpen(false);
      }
    }
  };

  return {
    desktop,
    timeZone,
    entries,
    loading,
    exporting,
    clearing,
    confirmOpen,
    openConfirm: () => setConfirmOpen(true),
    setConfirmOpen: (open: boolean) => {
      if (!clearing) setConfirmOpen(open);
    },
    refresh,
    exportShown,
    clearAll,
  };
}
