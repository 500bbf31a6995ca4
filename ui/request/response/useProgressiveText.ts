import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { OnMount } from "@monaco-editor/react";
import { FIRST_SLICE_UNITS, sliceBounds } from "./progressive_text";

type Editor = Parameters<OnMount>[0];

/**
 * For a text past `threshold` units: the editor is given the first slice and the others
 * are appended one per frame, so no single step holds the page for long and the page
 * paints between them. A new text starts again from its own first slice.
 */
export function useProgressiveText(text: string, threshold: number) {
  const progressive = text.length > threshold;
  const bounds = useMemo(() => (progressive ? sliceBounds(text, FIRST_SLICE_UNITS) : []), [text, progressive]);
  const [editor, setEditor] = useState<Editor | null>(null);
  const onMount = useCallback((mounted: Editor) => setEditor(mounted), []);

  // Runs after the editor has taken the new first slice (the editor's own effect runs first).
  const timer = useRef<number | null>(null);
  useEffect(() => {
    if (!editor || bounds.length < 2) return;
    let index = 1;
    let stopped = false;
    const next = () => {
      timer.current = window.requestAnimationFrame(() => {
        timer.current = null;
        if (!stopped) window.setTimeout(append, 0);
      });
    };
    const append = () => {
      if (stopped) return;
      const model = editor.getModel();
      if (!model || model.isDisposed()) return;
      const line = model.getLineCount();
      const column = model.getLineMaxColumn(line);
      const range = { startLineNumber: line, startColumn: column, endLineNumber: line, endColumn: column };
      model.applyEdits([{ range, text: text.slice(bounds[index - 1], bounds[index]) }]);
      index++;
      if (index < bounds.length) next();
    };
    next();
    return () => {
      stopped = true;
      if (timer.current !== null) window.cancelAnimationFrame(timer.current);
      timer.current = null;
    };
  }, [editor, text, bounds]);

  return { initial: progressive ? text.slice(0, bounds[0]) : text, onMount };
}
