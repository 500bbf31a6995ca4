// What one row of the log panel shows of an entry.
import type { RequestLogEntry } from "./request_log_commands";

/** The theme colour class of a logged status: answered, refused, failed or other. */
export function logStatusColor(status: number): string {
  if (status >= 200 && status <= 299) return "text-success";
  if (status >= 400) return "text-danger";
  if (status === 0) return "text-warning";
  return "text-pm-muted";
}

/** A failed request has status 0. */
export function logStatusLabel(status: number): string {
  return status === 0 ? "ERR" : String(status);
}

/** The third line: duration, size, proxy use and the failure. */
export function logDetailsLine(entry: Pick<RequestLogEntry, "timeMs" | "sizeBytes" | "useProxy" | "error">): string {
  let line = `${Math.round(entry.timeMs)} ms · ${entry.sizeBytes} B`;
  if (entry.useProxy) line += " · proxy";
  if (entry.error) line += ` · ${entry.error}`;
  return line;
}
