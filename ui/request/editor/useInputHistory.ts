// The undo history of one variable input: taken from the store when the field mounts or
// its key changes, written back after every change and when it unmounts.
import { useCallback, useEffect, useRef } from "react";
import {
  currentEntry,
  freshHistory,
  loadInputHistory,
  openHistory,
  outsideChange,
  recordChange,
  redoStep,
  saveInputHistory,
  typingCoalesces,
  undoStep,
  type FieldHistory,
  type HistoryEntry,
} from "./input_history";

export interface InputHistory {
  /** The text of the current entry. */
  current(): string;
  record(value: string, cursor: number, mode: "typing" | "step"): void;
  undo(): HistoryEntry | null;
  redo(): HistoryEntry | null;
}

export function useInputHistory(value: string, historyKey: string | undefined): InputHistory {
  const ref = useRef<FieldHistory | null>(null);
  const keyRef = useRef(historyKey);
  const valueRef = useRef(value);
  valueRef.current = value;

  const save = useCallback(() => {
    if (keyRef.current && ref.current) saveInputHistory(keyRef.current, ref.current);
  }, []);

  if (ref.current === null) {
    ref.current = historyKey ? openHistory(loadInputHistory(historyKey), value) : freshHistory(value);
  }

  useEffect(() => {
    if (keyRef.current !== historyKey) {
      save();
      keyRef.current = historyKey;
      ref.current = historyKey ? openHistory(loadInputHistory(historyKey), valueRef.current) : freshHistory(valueRef.current);
    }
    return undefined;
  }, [historyKey, save]);

  useEffect(() => {
    const before = ref.current!;
    const after = outsideChange(before, value, !!keyRef.current, Date.now());
    if (after !== before) {
      ref.current = after;
      save();
    }
  }, [value, save]);

  useEffect(() => save, [save]);

  return {
    current: () => currentEntry(ref.current!)?.value ?? "",
    record: (next, cursor, mode) => {
      const history = ref.current!;
      const coalesce = mode === "typing" && typingCoalesces(history, next);
      ref.current = recordChange(history, next, cursor, coalesce, Date.now());
      save();
    },
    undo: () => step(undoStep),
    redo: () => step(redoStep),
  };

  function step(move: (h: FieldHistory) => FieldHistory | null): HistoryEntry | null {
    const moved = move(ref.current!);
    if (!moved) return null;
    ref.current = moved;
    save();
    return currentEntry(moved) ?? null;
  }
}
