// The look the three small dialogs share: centred, no corner close button, a blurred and
// darkened backdrop, hairline borders around the body.

export const SMALL_DIALOG_PROPS = {
  placement: "center",
  backdrop: "blur",
  size: "md",
  hideCloseButton: true,
} as const;

export function smallDialogClassNames(maxWidth: "max-w-[400px]" | "max-w-[420px]") {
  return {
    backdrop: "pm-dialog-backdrop",
    // Dialogs are placed outside the application root, so they take the palette here.
    base: `${maxWidth} bg-pm-bg-2 text-pm-text`,
    header: "pm-dialog-hairline border-b text-[15px] font-semibold",
    body: "py-4",
    footer: "pm-dialog-hairline border-t",
  };
}

export const DIALOG_DESCRIPTION_CLASS = "text-[13px] leading-relaxed text-pm-muted";

/** Enter or the keypad's Enter, pressed once, without any modifier. */
export function isPlainEnter(
  e: Pick<KeyboardEvent, "code" | "repeat" | "metaKey" | "ctrlKey" | "altKey" | "shiftKey">,
): boolean {
  if (e.repeat || e.metaKey || e.ctrlKey || e.altKey || e.shiftKey) return false;
  return e.code === "Enter" || e.code === "NumpadEnter";
}
