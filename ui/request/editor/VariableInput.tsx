// One single-line field that may hold {{name}} placeholders: coloured placeholders,
// suggestions while a name is typed, a panel to view or set a variable, and its own
// undo history that survives the field being mounted again.
import { useLayoutEffect, useRef, useState } from "react";
import type { EnvironmentVariable } from "../../service/records";
import { useActiveWorkspace } from "../../workspace/active_workspace";
import { useActiveVariables, useAllVariables, useVariablesProjectId } from "../variables/VariablesProvider";
import { useVariableInput } from "./useVariableInput";
import { useVariableHover } from "./useVariableHover";
import { useVariableSave, type DeferredVariableChange } from "./useVariableSave";
import { VariablePopover } from "./VariablePopover";
import { AddNewVariableRow, PlaceholderPanel, SuggestionList } from "./VariablePanels";
import { findVariable, splitRuns, variableState, type VariableState } from "./variable_text";

export type { DeferredVariableChange } from "./useVariableSave";

export type VariableInputProps = {
  value: string;
  onChange: (text: string) => void;
  onEnter?: () => void;
  onBlur?: () => void;
  placeholder?: string;
  className?: string;
  inputClassName?: string;
  highlight?: boolean;
  readOnly?: boolean;
  type?: "text" | "password";
  id?: string;
  deferBackendSync?: boolean;
  onDeferredEnvSave?: (change: DeferredVariableChange) => void;
  environmentOverrides?: EnvironmentVariable[];
  historyKey?: string;
  "aria-label"?: string;
};

export function variableTooltip(state: VariableState, name: string): string {
  if (state === "ok") return `Variable "${name}" — hover to view value`;
  if (state === "empty") return `Variable "${name}" has no value — hover to set`;
  return `Variable "${name}" is not defined — hover to add`;
}

const fieldText = "h-full w-full bg-transparent px-2 text-xs font-mono leading-[inherit] outline-none";

export function VariableInput(props: VariableInputProps) {
  const { value, placeholder = "", highlight = true, readOnly = false, type = "text" } = props;
  const active = useActiveVariables();
  const all = useAllVariables();
  const lookup = props.environmentOverrides ?? all;
  const workspaceId = useActiveWorkspace().activeId;
  const projectId = useVariablesProjectId();
  const state = useVariableInput({
    value,
    onChange: props.onChange,
    onEnter: props.onEnter,
    historyKey: props.historyKey,
    suggestionList: active,
    workspaceActive: workspaceId !== null,
  });
  const hover = useVariableHover(state, readOnly, props.onBlur);
  const save = useVariableSave({
    deferred: !!props.deferBackendSync,
    onDeferredEnvSave: props.onDeferredEnvSave,
    workspaceId,
    projectId,
  });
  const layerRef = useRef<HTMLDivElement | null>(null);
  const [scroll, setScroll] = useState(0);
  const layered = highlight && type === "text";

  const followScroll = () => setScroll(state.inputRef.current?.scrollLeft ?? 0);
  useLayoutEffect(followScroll, [value, state.inputRef]);

  const activeName = state.active?.name ?? "";
  const activeVariable = state.active ? findVariable(lookup, activeName) : undefined;
  const visible = state.showSuggestions || state.showPanel;
  const hoveredState = hover.hovered ? variableState(lookup, hover.hovered.name) : null;

  const onPanelSave = async (box: string) => {
    const close = await save.fromPanel(activeName, activeVariable, box);
    if (!close) return;
    state.close();
    state.focusField();
  };
  const onAddNew = async (box: string) => {
    const name = (state.typed ?? "").trim();
    const inserted = await save.addNew(name, box);
    if (inserted) state.insert(name);
    return inserted;
  };

  return (
    <div
      ref={hover.containerRef}
      className={`relative h-8 min-w-0 overflow-hidden rounded border border-pm-border bg-pm-input focus-within:border-pm-orange ${props.className ?? ""}`}
    >
      {layered && (
        <div
          ref={layerRef}
          aria-hidden="true"
          className={`pointer-events-none absolute inset-0 flex items-center whitespace-pre ${fieldText}`}
          style={{ transform: `translateX(${-scroll}px)` }}
        >
          {value === "" ? (
            <span className="text-pm-dim">{placeholder}</span>
          ) : (
            splitRuns(value).map((run, i) =>
              run.kind === "text" ? (
                <span key={i}>{run.text}</span>
              ) : (
                <span key={i} className="pm-var-token" data-state={variableState(lookup, run.placeholder.name)}>
                  {run.text}
                </span>
              ),
            )
          )}
        </div>
      )}
      <input
        ref={state.inputRef}
        id={props.id}
        type={type}
        aria-label={props["aria-label"] ?? (placeholder || undefined)}
        className={`relative ${fieldText} ${layered ? "pm-var-input-layered" : "text-pm-text placeholder:text-pm-dim"} ${props.inputClassName ?? ""}`}
        placeholder={layered ? undefined : placeholder}
        title={hover.hovered && hoveredState ? variableTooltip(hoveredState, hover.hovered.name) : undefined}
        value={value}
        readOnly={readOnly}
        spellCheck={false}
        autoComplete="off"
        onChange={state.handleChange}
        onKeyDown={state.handleKeyDown}
        onKeyUp={() => {
          state.syncCaret();
          followScroll();
        }}
        onSelect={() => {
          state.syncCaret();
          followScroll();
        }}
        onScroll={followScroll}
        onClick={(e) => {
          followScroll();
          if (e.detail === 1) state.handleClick(hover.openFromClick);
        }}
        onDoubleClick={hover.onFieldDoubleClick}
        onMouseMove={hover.onFieldMouseMove}
        onMouseEnter={hover.onFieldMouseEnter}
        onMouseLeave={hover.onFieldMouseLeave}
        onBlur={hover.onFieldBlur}
      />
      <VariablePopover
        visible={visible}
        anchorRef={state.inputRef}
        popoverRef={hover.popoverRef}
        placeKey={`${value}|${state.caret}|${state.suggestions.length}|${activeName}`}
        onMouseEnter={hover.onPopoverMouseEnter}
        onMouseLeave={hover.onPopoverMouseLeave}
        onFocus={hover.onPopoverFocus}
        onBlur={hover.onPopoverBlur}
      >
        {state.showPanel && state.active && (
          <PlaceholderPanel
            name={activeName}
            variable={activeVariable}
            state={variableState(lookup, activeName)}
            busy={save.running}
            onSave={onPanelSave}
            onEscape={() => {
              state.close();
              state.focusField();
            }}
          />
        )}
        {state.showSuggestions && (
          <>
            <SuggestionList
              suggestions={state.suggestions}
              highlightIndex={state.highlightIndex}
              onHighlight={state.setHighlighted}
              onPick={state.insert}
            />
            {state.offerAdd && (
              <AddNewVariableRow
                name={(state.typed ?? "").trim()}
                boxRef={state.addBoxRef}
                busy={save.running}
                onSave={onAddNew}
                onEscape={() => {
                  state.close();
                  state.focusField();
                }}
              />
            )}
          </>
        )}
      </VariablePopover>
    </div>
  );
}
