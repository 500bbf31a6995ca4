// Decisions of the example status editor.
import type { DisplayResponse } from "../example_response";
import { parseStatusCode, statusTextFor } from "../http_status";

export type StatusChange = Pick<DisplayResponse, "status" | "statusText" | "ok">;

const isOk = (status: number) => status >= 200 && status <= 299;

export function statusFieldText(status: number | undefined): string {
  return typeof status === "number" && Number.isFinite(status) && status > 0 ? String(status) : "";
}

export function digitsOnly(text: string): string {
  return text.replace(/\D/g, "").slice(0, 3);
}

/** The code the bar shows: the typed one when valid, else the input status, else 0. */
export function shownStatusCode(fieldText: string, status: number | undefined): number {
  const typed = parseStatusCode(fieldText);
  if (typed !== null) return typed;
  return typeof status === "number" && Number.isFinite(status) && status > 0 ? status : 0;
}

/** What leaving the code field reports, or null when the text is no valid code. */
export function commitStatusCode(fieldText: string, status: number, statusText: string): StatusChange | null {
  const code = parseStatusCode(fieldText);
  if (code === null) return null;
  const standard = statusTextFor(code);
  const current = statusText ?? "";
  const followsStandard = current.trim() === "" || current === statusTextFor(status);
  return { status: code, statusText: standard && followsStandard ? standard : current, ok: isOk(code) };
}

export function presetChange(code: number, statusText: string): StatusChange {
  return { status: code, statusText: statusTextFor(code) || statusText, ok: isOk(code) };
}

export function messageChange(status: number, typed: string): StatusChange {
  return { status, statusText: typed, ok: isOk(status) };
}

/** The message field's text and placeholder for the shown code. */
export function messageField(statusText: string, shownCode: number): { value: string; placeholder: string } {
  const standard = statusTextFor(shownCode);
  const text = statusText ?? "";
  return {
    value: text.trim() !== "" && text !== standard ? text : "",
    placeholder: standard || "Status message",
  };
}
