/** Removes the document's selection and takes the focus from inputs and code editors. */
export function clearEditorSelection(): void {
  if (typeof document === "undefined") return;
  document.getSelection()?.removeAllRanges();
  const focused = document.activeElement;
  if (focused instanceof HTMLElement && focused !== document.body) focused.blur();
}
