// The two update flows' states, created once by AppUpdaterProvider.
import { createContext, useContext } from "react";
import type { AppUpdaterState } from "./useAppUpdaterState";
import type { ApiAppVersionCheckState } from "./useApiAppVersionCheckState";

export const AppUpdaterContext = createContext<AppUpdaterState | null>(null);
export const ApiAppVersionCheckContext = createContext<ApiAppVersionCheckState | null>(null);

export function useAppUpdater(): AppUpdaterState {
  const state = useContext(AppUpdaterContext);
  if (!state) throw new Error("useAppUpdater must be used within AppUpdaterProvider");
  return state;
}

export function useApiAppVersionCheck(): ApiAppVersionCheckState {
  const state = useContext(ApiAppVersionCheckContext);
  if (!state) throw new Error("useApiAppVersionCheck must be used within AppUpdaterProvider");
  return state;
}

/** Lets the button use the signed self-updater before the release list. */
export function isInAppUpdateEnabled(): boolean {
  return true;
}
