// Inside the desktop window the page behaves like an application: no reload, developer
// tools or view source by key, no history moves, no web-view menu outside text fields.
import { isDesktop } from "../desktop";
import { isEditable } from "../../workspace/keyboard";
import { isGuardedNavigation, isGuardedShortcut, isHistoryMouseButton } from "./guard_keys";
import { installTestHooks } from "./test_hooks";

/** Adds the guards to the given page; they stay for the page's whole life. */
export function installGuards(doc: Document, win: Window): void {
  // Not stopped: the application's own menus still hear the right click.
  doc.addEventListener(
    "contextmenu",
    (e) => {
      if (e.target instanceof Element && !isEditable(e.target)) e.preventDefault();
    },
    true,
  );
  // Only the default action is cancelled; the page's own handlers still see the key.
  doc.addEventListener(
    "keydown",
    (e) => {
      if (isGuardedShortcut(e)) e.preventDefault();
    },
    true,
  );
  doc.addEventListener(
    "keydown",
    (e) => {
      if (isGuardedNavigation(e)) e.preventDefault();
    },
    true,
  );
  win.addEventListener(
    "mouseup",
    (e) => {
      if (!isHistoryMouseButton(e.button)) return;
      e.preventDefault();
      e.stopPropagation();
    },
    true,
  );
  // Going back from the first page lands on a repeat of the current address.
  const history = win.history;
  history.pushState(history.state, "", win.location.href);
  win.addEventListener("popstate", () => history.pushState(history.state, "", win.location.href));
}

export function installDesktopGuards(): void {
  if (import.meta.env.MODE === "test") installTestHooks();
  if (!isDesktop) return;
  installGuards(document, window);
}
