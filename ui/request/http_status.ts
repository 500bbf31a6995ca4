// HTTP status helpers of the response viewer and the example status editor.

export type StatusClass = "idle" | "success" | "redirect" | "client" | "server";

export interface StatusPresetGroup {
  id: "success" | "client" | "server";
  codes: number[];
}

export const exampleStatusPresets: readonly StatusPresetGroup[] = [
  { id: "success", codes: [200, 201, 204] },
  { id: "client", codes: [400, 401, 403, 404, 422] },
  { id: "server", codes: [500, 502, 503] },
];

const reasonPhrases: Readonly<Record<number, string>> = {
  200: "OK",
  201: "Created",
  204: "No Content",
  301: "Moved Permanently",
  302: "Found",
  304: "Not Modified",
  400: "Bad Request",
  401: "Unauthorized",
  403: "Forbidden",
  404: "Not Found",
  409: "Conflict",
  422: "Unprocessable Entity",
  429: "Too Many Requests",
  500: "Internal Server Error",
  502: "Bad Gateway",
  503: "Service Unavailable",
};

export function statusTextFor(code: number): string {
  return Object.prototype.hasOwnProperty.call(reasonPhrases, code) ? reasonPhrases[code] : "";
}

export function statusClass(code: unknown): StatusClass {
  if (typeof code !== "number" || !Number.isFinite(code) || code < 200) return "idle";
  if (code < 300) return "success";
  if (code < 400) return "redirect";
  if (code < 500) return "client";
  return "server";
}

/** A typed status code: an integer 100..599, blanks around it allowed. */
export function parseStatusCode(text: string): number | null {
  const trimmed = (text ?? "").trim();
  if (!/^[+-]?(?:\d+(?:\.\d*)?|\.\d+)$/.test(trimmed)) return null;
  const code = Number(trimmed);
  return Number.isInteger(code) && code >= 100 && code <= 599 ? code : null;
}
