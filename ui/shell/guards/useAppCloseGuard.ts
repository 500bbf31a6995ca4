import { useEffect, useState } from "react";
import { isDesktop, onCloseRequested, type CloseRequestedEvent } from "../desktop";
import { hasVisibleDirtyTab } from "../../workspace/tabs/tabs_store";
import { closeApp, isClosing, registerCloseRequestGate } from "./close_app";

export type CloseDecision = "pass" | "ask" | "close";

/** What a close request of the window leads to. */
export function decideCloseRequest(closing: boolean, hasUnsavedVisibleTab: boolean): CloseDecision {
  if (closing) return "pass";
  return hasUnsavedVisibleTab ? "ask" : "close";
}

/** Hears the window's close requests; `isAsking` while the unsaved-changes question is up. */
export function useAppCloseGuard() {
  const [isAsking, setAsking] = useState(false);
  const [isClosingApp, setClosingApp] = useState(false);

  useEffect(() => {
    if (!isDesktop) return;
    const onRequest = (event: CloseRequestedEvent) => {
      const decision = decideCloseRequest(isClosing(), hasVisibleDirtyTab());
      if (decision === "ask") {
        event.preventDefault();
        setAsking(true);
      } else if (decision === "close") {
        void closeApp();
      }
    };
    let stop: (() => void) | null = null;
    const subscribe = () => {
      try {
        stop = onCloseRequested(onRequest);
      } catch {
        // Close requests then reach the shell unguarded.
        stop = null;
      }
    };
    const unsubscribe = () => {
      stop?.();
      stop = null;
    };
    subscribe();
    const unregister = registerCloseRequestGate({
      release: unsubscribe,
      restore: () => {
        if (!stop) subscribe();
      },
    });
    return () => {
      unregister();
      unsubscribe();
    };
  }, []);

  const closeAnyway = async () => {
    setClosingApp(true);
    try {
      await closeApp();
    } finally {
      setClosingApp(false);
    }
  };

  return { isAsking, setAsking, isClosingApp, closeAnyway };
}
