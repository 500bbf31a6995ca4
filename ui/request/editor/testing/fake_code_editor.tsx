// Screen tests run without a layout engine, where the real editor cannot start: this
// stands in for CodeEditor as a plain text box with the same value, change and shortcut
// contract. Use it with vi.mock of "./CodeEditor" (or the path the screen imports).
import { useEffect, useRef, type KeyboardEvent } from "react";
import type { CodeEditorProps } from "../code_editor_props";
import { editorKeyAction } from "../editor_keys";

export function CodeEditor({ value, onChange, options, editorShortcuts, onMount }: CodeEditorProps) {
  const box = useRef<HTMLTextAreaElement | null>(null);
  useEffect(() => {
    // Only the text reader of the editor is offered; callers that need more belong in a browser test.
    onMount?.({ getValue: () => box.current?.value ?? "" } as never, {} as never);
  }, []);
  const onKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    const action = editorKeyAction(e, { inFindOrMessage: false, hasSend: !!editorShortcuts?.onSend });
    if (action === "send") editorShortcuts?.onSend?.();
    else if (action === "format") editorShortcuts?.onFormat?.();
    else return;
    e.preventDefault();
    e.stopPropagation();
  };
  return (
    <textarea
      ref={box}
      aria-label={options?.ariaLabel ?? "Code editor"}
      readOnly={!!options?.readOnly}
      value={value ?? ""}
      onChange={(e) => onChange?.(e.target.value, undefined as never)}
      onKeyDown={onKeyDown}
    />
  );
}
