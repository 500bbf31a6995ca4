import { createStore, useStore } from "zustand";

type SessionExpiredState = { isOpen: boolean; open(): void; close(): void };

/** The open state of the blocking "Your session has ended" dialog. */
export const SessionExpiredStore = createStore<SessionExpiredState>()((set) => ({
  isOpen: false,
  open: () => set({ isOpen: true }),
  close: () => set({ isOpen: false }),
}));

export function isSessionExpiredOpen(): boolean {
  return SessionExpiredStore.getState().isOpen;
}

export function useSessionExpiredOpen(): boolean {
  return useStore(SessionExpiredStore, (s) => s.isOpen);
}
