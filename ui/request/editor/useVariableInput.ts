// Wires one variable input: typing rules, undo and redo, the keys, insertion of a chosen
// variable and the popover's open state. The text rules themselves are in variable_text.ts.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type ChangeEvent, type KeyboardEvent } from "react";
import type { EnvironmentVariable } from "../../service/records";
import { isEnterKey, isModKey, isRedoShortcut, isSendShortcut, isUndoShortcut } from "../../workspace/keyboard";
import { useInputHistory } from "./useInputHistory";
import {
  applyTypingRules,
  insertVariable,
  offersNewVariable,
  placeholderAt,
  hasOpenBrace,
  suggestionsFor,
  typedName,
  type Placeholder,
} from "./variable_text";

export type VariableInputCore = {
  value: string;
  onChange: (text: string) => void;
  onEnter?: () => void;
  historyKey?: string;
  suggestionList: EnvironmentVariable[];
  workspaceActive: boolean;
};

export function useVariableInput(core: VariableInputCore) {
  const { value, onChange, onEnter, historyKey, suggestionList, workspaceActive } = core;
  const inputRef = useRef<HTMLInputElement | null>(null);
  const addBoxRef = useRef<HTMLInputElement | null>(null);
  const history = useInputHistory(value, historyKey);
  const [open, setOpen] = useState(false);
  const [highlighted, setHighlighted] = useState(0);
  const [caret, setCaret] = useState(value.length);
  const [active, setActive] = useState<Placeholder | null>(null);
  const pendingCaret = useRef<number | null>(null);
  const hoverBlockedUntilFrame = useRef(false);

  const typed = typedName(value, Math.min(caret, value.length));
  const suggestions = useMemo(() => (typed === null ? [] : suggestionsFor(suggestionList, typed)), [typed, suggestionList]);
  const offerAdd = typed !== null && offersNewVariable(suggestionList, typed, workspaceActive);
  const showSuggestions = open && typed !== null && (suggestions.length > 0 || offerAdd);
  const showPanel = open && active !== null && typed === null;
  const highlightIndex = suggestions.length ? Math.min(highlighted, suggestions.length - 1) : 0;

  useLayoutEffect(() => {
    const input = inputRef.current;
    if (pendingCaret.current === null || !input) return;
    input.setSelectionRange(pendingCaret.current, pendingCaret.current);
    pendingCaret.current = null;
  }, [value]);

  const close = () => {
    setOpen(false);
    setActive(null);
  };

  const focusAt = (position: number) => {
    requestAnimationFrame(() => {
      const input = inputRef.current;
      if (!input) return;
      input.focus();
      input.setSelectionRange(position, position);
      setCaret(position);
      hoverBlockedUntilFrame.current = false;
    });
  };

  const report = (text: string, at: number) => {
    pendingCaret.current = at;
    setCaret(at);
    onChange(text);
  };

  const handleChange = (e: ChangeEvent<HTMLInputElement>) => {
    const raw = e.target.value;
    const result = applyTypingRules(history.current(), raw, e.target.selectionStart ?? raw.length);
    history.record(result.text, result.caret, result.autoClosed ? "step" : "typing");
    if (result.autoClosed || result.openSuggestions) {
      setOpen(true);
      setHighlighted(0);
    } else if (!result.inPlaceholder) {
      close();
    }
    report(result.text, result.caret);
  };

  const applyEntry = (entry: { value: string; cursor: number } | null) => {
    if (!entry) return;
    onChange(entry.value);
    close();
    focusAt(entry.cursor);
  };

  const insert = (name: string) => {
    const input = inputRef.current;
    const start = input?.selectionStart ?? caret;
    const end = input?.selectionEnd ?? caret;
    const edit = insertVariable(value, start, end, name);
    if (!edit) return;
    history.record(edit.text, edit.caret, "step");
    hoverBlockedUntilFrame.current = true;
    close();
    report(edit.text, edit.caret);
    focusAt(edit.caret);
  };

  const handleKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (isUndoShortcut(e) || isRedoShortcut(e)) {
      e.preventDefault();
      applyEntry(isUndoShortcut(e) ? history.undo() : history.redo());
      return;
    }
    if (showSuggestions) {
      if (isSendShortcut(e)) return;
      const count = suggestions.length;
      if ((e.key === "ArrowDown" || e.key === "ArrowUp") && count > 0) {
        e.preventDefault();
        setHighlighted((highlightIndex + (e.key === "ArrowDown" ? 1 : count - 1)) % count);
        return;
      }
      if (isEnterKey(e) || e.key === "Tab") {
        e.preventDefault();
        if (count > 0) insert(suggestions[highlightIndex].name);
        else if (offerAdd) addBoxRef.current?.focus();
        return;
      }
      if (e.key === "Escape") {
        e.preventDefault();
        close();
        return;
      }
    }
    if (isEnterKey(e) && !isModKey(e)) onEnter?.();
  };

  const syncCaret = () => setCaret(inputRef.current?.selectionStart ?? value.length);

  /** A single click: a placeholder's panel after the hover delay, or the suggestions after an open brace. */
  const handleClick = (openPanelLater: (p: Placeholder) => void) => {
    const at = inputRef.current?.selectionStart ?? 0;
    setCaret(at);
    const around = placeholderAt(value, at);
    if (around) openPanelLater(around);
    else if (hasOpenBrace(value.slice(0, at))) {
      setOpen(true);
      setHighlighted(0);
    }
  };

  useEffect(() => {
    if (!open) setHighlighted(0);
  }, [open]);

  return {
    inputRef,
    addBoxRef,
    open,
    caret,
    setOpen,
    active,
    setActive,
    close,
    typed,
    suggestions,
    offerAdd,
    showSuggestions,
    showPanel,
    highlightIndex,
    setHighlighted,
    hoverBlocked: () => hoverBlockedUntilFrame.current,
    handleChange,
    handleKeyDown,
    handleClick,
    syncCaret,
    insert,
    focusField: () => focusAt(inputRef.current?.selectionStart ?? value.length),
  };
}

export type VariableInputState = ReturnType<typeof useVariableInput>;
