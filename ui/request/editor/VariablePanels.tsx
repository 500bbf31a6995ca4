// What the variable popover shows: the panel of one placeholder, the suggestion list and
// the "Add new variable" row.
import { useEffect, useRef, useState, type KeyboardEvent, type RefObject } from "react";
import type { EnvironmentVariable } from "../../service/records";
import { isEnterKey } from "../../workspace/keyboard";
import type { VariableState } from "./variable_text";

function Badge() {
  return (
    <span aria-hidden="true" className="inline-flex h-4 w-4 shrink-0 items-center justify-center rounded-sm bg-pm-orange text-[9px] font-bold text-white">
      E
    </span>
  );
}

const boxClass = "h-7 w-full rounded border border-pm-border bg-pm-input px-2 text-xs text-pm-text outline-none focus:border-pm-orange";
const buttonClass =
  "h-7 shrink-0 rounded bg-pm-orange px-3 text-xs font-semibold text-white hover:bg-pm-orange-hover disabled:cursor-not-allowed disabled:opacity-50";

type PlaceholderPanelProps = {
  name: string;
  variable: EnvironmentVariable | undefined;
  state: VariableState;
  busy: boolean;
  onSave: (box: string) => void;
  onEscape: () => void;
};

export function PlaceholderPanel({ name, variable, state, busy, onSave, onEscape }: PlaceholderPanelProps) {
  const stored = variable?.value ?? "";
  const [box, setBox] = useState(stored);
  const boxRef = useRef<HTMLInputElement | null>(null);
  useEffect(() => {
    setBox(stored);
    boxRef.current?.focus();
  }, [name, stored]);
  const missing = !variable;
  const canSave = (missing || box !== stored) && !busy;
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    e.stopPropagation();
    if (isEnterKey(e)) {
      e.preventDefault();
      if (canSave) onSave(box);
    } else if (e.key === "Escape") {
      e.preventDefault();
      setBox(stored);
      onEscape();
    }
  };
  return (
    <div className="flex flex-col gap-2 p-2">
      <input
        ref={boxRef}
        aria-label={`Value of ${name}`}
        className={boxClass}
        data-missing={missing ? "true" : undefined}
        style={missing ? { borderStyle: "dashed", borderColor: "var(--pm-danger)" } : undefined}
        placeholder={missing ? "Enter value to create variable" : "Enter value"}
        value={box}
        onChange={(e) => setBox(e.target.value)}
        onKeyDown={onKeyDown}
      />
      <div className="flex items-center gap-2">
        <Badge />
        <span className="text-pm-muted">Environment</span>
        <span className={state === "ok" ? "truncate font-mono" : "truncate font-mono text-danger"}>{`{{${name}}}`}</span>
        {state !== "ok" && <span className="text-danger">{missing ? "(not defined)" : "(empty)"}</span>}
        <span className="flex-1" />
        <button type="button" className={buttonClass} disabled={!canSave} onClick={() => onSave(box)}>
          {missing ? "Add" : "Save"}
        </button>
      </div>
    </div>
  );
}

type SuggestionListProps = {
  suggestions: EnvironmentVariable[];
  highlightIndex: number;
  onHighlight: (index: number) => void;
  onPick: (name: string) => void;
};

export function SuggestionList({ suggestions, highlightIndex, onHighlight, onPick }: SuggestionListProps) {
  const listRef = useRef<HTMLUListElement | null>(null);
  useEffect(() => {
    listRef.current?.children[highlightIndex]?.scrollIntoView?.({ block: "nearest" });
  }, [highlightIndex]);
  if (suggestions.length === 0) return null;
  return (
    <div>
      <div className="grid grid-cols-2 border-b border-pm-border px-2 py-1 text-[10px] font-semibold uppercase text-pm-dim">
        <span>Variable</span>
        <span>Value</span>
      </div>
      <ul ref={listRef} role="listbox" aria-label="Variables" className="max-h-[220px] overflow-y-auto py-1">
        {suggestions.map((v, i) => {
          const blank = (v.value ?? "").trim() === "";
          return (
            <li
              key={`${v.id}-${v.name}`}
              role="option"
              aria-label={`${v.name} ${blank ? "(empty)" : v.value}`}
              aria-selected={i === highlightIndex}
              className="grid cursor-pointer grid-cols-2 items-center gap-2 px-2 py-1 data-[active=true]:bg-pm-bg-3"
              data-active={i === highlightIndex ? "true" : undefined}
              onMouseDown={(e) => {
                e.preventDefault();
                onPick(v.name);
              }}
              onMouseEnter={() => onHighlight(i)}
            >
              <span className="flex min-w-0 items-center gap-1.5">
                <Badge />
                <span className={blank ? "truncate font-mono text-danger" : "truncate font-mono"}>{v.name}</span>
              </span>
              {blank ? <span className="italic text-danger">(empty)</span> : <span className="truncate text-pm-muted">{v.value}</span>}
            </li>
          );
        })}
      </ul>
    </div>
  );
}

type AddNewVariableRowProps = {
  name: string;
  boxRef: RefObject<HTMLInputElement | null>;
  busy: boolean;
  onSave: (box: string) => Promise<boolean>;
  onEscape: () => void;
};

export function AddNewVariableRow({ name, boxRef, busy, onSave, onEscape }: AddNewVariableRowProps) {
  const [box, setBox] = useState("");
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    e.stopPropagation();
    if (e.key === "Escape") {
      e.preventDefault();
      setBox("");
      onEscape();
    } else if (isEnterKey(e)) {
      // Only the button saves: Enter here would too easily create a half-typed variable.
      e.preventDefault();
    }
  };
  return (
    <div className="flex flex-col gap-1.5 border-t border-pm-border p-2">
      <div className="flex items-center gap-1.5">
        <span className="font-semibold">Add new variable</span>
        <span className="truncate font-mono text-pm-orange">{name}</span>
      </div>
      <div className="flex items-center gap-2">
        <input
          ref={boxRef}
          aria-label={`Value of new variable ${name}`}
          className={boxClass}
          placeholder="(empty)"
          value={box}
          onChange={(e) => setBox(e.target.value)}
          onKeyDown={onKeyDown}
        />
        <button
          type="button"
          className={buttonClass}
          disabled={busy}
          onClick={async () => {
            if (await onSave(box)) setBox("");
          }}
        >
          Save
        </button>
      </div>
    </div>
  );
}
