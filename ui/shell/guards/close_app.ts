// The one way the front end ends the application: exit the process, or failing that
// close the window. Single flight: the closing flag stays set once an attempt is under
// way, so a second close request or "Close anyway" does nothing.
import { closeWindow, exit } from "../desktop";

/** What the close guard lends `closeApp`: its hold on the window's close requests. */
export type CloseRequestGate = {
  /** Stops hearing close requests, so that the shell itself destroys the window. */
  release(): void;
  /** Hears them again. */
  restore(): void;
};

let closing = false;
let gate: CloseRequestGate | null = null;
let exitProcess: () => Promise<void> = () => exit(0);

export function isClosing(): boolean {
  return closing;
}

/** Registers the close guard's gate; returns the unregister function. */
export function registerCloseRequestGate(next: CloseRequestGate): () => void {
  gate = next;
  return () => {
    if (gate === next) gate = null;
  };
}

/** Test builds only: makes the next process exits fail the way a refused exit would. */
export function replaceProcessExit(replacement: () => Promise<void>): void {
  exitProcess = replacement;
}

export async function closeApp(): Promise<void> {
  if (closing) return;
  closing = true;
  try {
    await exitProcess();
    return;
  } catch (failure) {
    console.warn("[closeApp] process exit failed, trying window.destroy:", failure);
  }
  // The page's own destroy of the window is refused by the grants, and a close request
  // the page hears leaves the window up. So the guard lets go of close requests, and the
  // shell, hearing no one, destroys the window itself.
  const held = gate;
  held?.release();
  try {
    await closeWindow();
  } catch (failure) {
    console.warn("[closeApp] window.close failed:", failure);
    held?.restore();
    closing = false;
  }
}
