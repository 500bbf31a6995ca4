// Opening a web address outside the application.
import { isDesktop, openUrl, setFocusable } from "../desktop";

const REFOCUS_AFTER_MS = 1500;

/** Hands the address to the system browser (a new tab in a plain browser). */
export async function openExternal(address: string): Promise<void> {
  if (!isDesktop) {
    window.open(address, "_blank", "noopener,noreferrer");
    return;
  }
  // Keeps the window from taking the focus back from the browser it just started.
  try {
    await setFocusable(false);
    setTimeout(() => void setFocusable(true).catch(() => {}), REFOCUS_AFTER_MS);
  } catch {
    // not granted: nothing to undo later
  }
  await openUrl(address);
}
