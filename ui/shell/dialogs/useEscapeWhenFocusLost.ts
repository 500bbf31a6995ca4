import { useEffect } from "react";

/**
 * A dialog hears Escape only while focus is inside it. When the focused control goes away
 * under the user (a button disabled while it works, a row removed) focus falls to the page
 * body; Escape there still closes the topmost dialog.
 */
export function useEscapeWhenFocusLost(isOpen: boolean, onClose: () => void) {
  useEffect(() => {
    if (!isOpen) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      const active = document.activeElement;
      if (active && active !== document.body && active !== document.documentElement) return;
      // Another dialog over this one takes its own Escape.
      if (document.querySelectorAll('[role="dialog"], [role="alertdialog"]').length > 1) return;
      event.preventDefault();
      onClose();
    };
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, [isOpen, onClose]);
}
