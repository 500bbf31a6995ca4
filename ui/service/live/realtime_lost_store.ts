import { createStore, useStore } from "zustand";

type RealtimeLostState = {
  isOpen: boolean;
  dismissedForSession: boolean;
  open(): void;
  close(): void;
  dismiss(): void;
  resetDismissed(): void;
};

/** The "Realtime connection lost" dialog: open, and whether the user chose to stay offline. */
export const RealtimeLostStore = createStore<RealtimeLostState>()((set) => ({
  isOpen: false,
  dismissedForSession: false,
  open: () => set({ isOpen: true }),
  close: () => set({ isOpen: false }),
  dismiss: () => set({ isOpen: false, dismissedForSession: true }),
  resetDismissed: () => set({ dismissedForSession: false }),
}));

export function useRealtimeLostOpen(): boolean {
  return useStore(RealtimeLostStore, (s) => s.isOpen);
}

export function useRealtimeLostDismissed(): boolean {
  return useStore(RealtimeLostStore, (s) => s.dismissedForSession);
}
