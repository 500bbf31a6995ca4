import "./response_panel.css";
import { Fragment, useEffect, useState } from "react";
import { exampleStatusPresets, statusClass } from "../http_status";
import {
  commitStatusCode,
  digitsOnly,
  messageChange,
  messageField,
  presetChange,
  shownStatusCode,
  type StatusChange,
  statusFieldText,
} from "./example_status";
import { StatusPresetButton } from "./StatusPresetButton";

type ExampleStatusBarProps = { status: number; statusText: string; onChange: (change: StatusChange) => void };

/** Quick picks, the code field and the message field of an example's status. */
export function ExampleStatusBar({ status, statusText, onChange }: ExampleStatusBarProps) {
  const [fieldText, setFieldText] = useState(() => statusFieldText(status));
  useEffect(() => setFieldText(statusFieldText(status)), [status]);
  const shown = shownStatusCode(fieldText, status);
  const message = messageField(statusText, shown);
  const revert = () => setFieldText(statusFieldText(status));

  return (
    <div className="flex items-center justify-between gap-3 border-b border-pm-border bg-pm-bg-2 px-3 py-1.5">
      <div role="group" aria-label="Common HTTP status presets" className="flex items-center gap-1">
        {exampleStatusPresets.map((group, index) => (
          <Fragment key={group.id}>
            {index > 0 ? <span aria-hidden className="mx-1 h-4 w-px bg-pm-border" /> : null}
            {group.codes.map((code) => (
              <StatusPresetButton
                key={code}
                code={code}
                active={code === shown}
                onPress={() => {
                  setFieldText(String(code));
                  onChange(presetChange(code, statusText));
                }}
              />
            ))}
          </Fragment>
        ))}
      </div>
      <div className="flex w-[13.5rem] shrink-0 items-center rounded-md border border-pm-border bg-pm-input">
        <input
          aria-label="HTTP status code"
          inputMode="numeric"
          maxLength={3}
          value={fieldText}
          data-kind={statusClass(shown)}
          className="pm-http-status w-12 bg-transparent py-1 text-center font-mono text-xs font-semibold pm-status-code-field outline-none"
          onChange={(e) => setFieldText(digitsOnly(e.target.value))}
          onKeyDown={(e) => {
            if (e.key === "Enter") e.currentTarget.blur();
            if (e.key === "Escape") {
              revert();
              e.currentTarget.dataset.skipCommit = "true";
              e.currentTarget.blur();
            }
          }}
          onBlur={(e) => {
            if (e.currentTarget.dataset.skipCommit === "true") {
              delete e.currentTarget.dataset.skipCommit;
              return;
            }
            const change = commitStatusCode(fieldText, status, statusText);
            if (change) onChange(change);
            else revert();
          }}
        />
        <span aria-hidden className="h-4 w-px bg-pm-border" />
        <input
          aria-label="HTTP status message"
          value={message.value}
          placeholder={message.placeholder}
          className="min-w-0 flex-1 bg-transparent px-2 py-1 text-xs text-pm-text outline-none placeholder:text-pm-dim"
          onChange={(e) => onChange(messageChange(status, e.target.value))}
        />
      </div>
    </div>
  );
}
