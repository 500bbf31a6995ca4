import type { ReactNode } from "react";
import { ApiAppVersionCheckContext, AppUpdaterContext } from "./update_contexts";
import { useApiAppVersionCheckState } from "./useApiAppVersionCheckState";
import { useAppUpdaterState } from "./useAppUpdaterState";

/** Creates the self-update and release-list states once for the whole application. */
export function AppUpdaterProvider({ children }: { children: ReactNode }) {
  const updater = useAppUpdaterState();
  const releases = useApiAppVersionCheckState();
  return (
    <AppUpdaterContext.Provider value={updater}>
      <ApiAppVersionCheckContext.Provider value={releases}>{children}</ApiAppVersionCheckContext.Provider>
    </AppUpdaterContext.Provider>
  );
}
