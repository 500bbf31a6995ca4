// When the tour runs: 600 ms after the screen shows while it is pending, at once on its
// window event; finishing or skipping marks it done on this device.
import { useCallback, useEffect, useState } from "react";
import { clearPendingTour, completeTour, isTourPending } from "../referral/onboarding_flags";
import type { TourStatus } from "./useTourOverlay";

export const OPEN_TOUR_EVENT = "kobu-open-onboarding-tour";
export const PENDING_START_DELAY_MS = 600;

export function useOnboardingTour() {
  const [running, setRunning] = useState(false);

  useEffect(() => {
    if (!isTourPending()) return;
    const timer = setTimeout(() => setRunning(true), PENDING_START_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  useEffect(() => {
    const open = () => {
      clearPendingTour();
      setRunning(true);
    };
    window.addEventListener(OPEN_TOUR_EVENT, open);
    return () => window.removeEventListener(OPEN_TOUR_EVENT, open);
  }, []);

  const onStatus = useCallback((status: TourStatus) => {
    if (status !== "finished" && status !== "skipped") return;
    completeTour();
    clearPendingTour();
    setRunning(false);
  }, []);

  return { running, onStatus };
}
