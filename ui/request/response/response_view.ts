// Decisions of the response panel: figures, the body text, its layers and the card kind.
import { prettyJson } from "../commented_json";

export type ResponseTab = "body" | "preview" | "headers" | "raw" | "model";

export function formatResponseSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(2)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(2)} MB`;
}

export function formatResponseTime(ms: number): string {
  return `${Math.round(ms)} ms`;
}

export function formatElapsed(ms: number): string {
  return `${(ms / 1000).toFixed(1)}s`;
}

export type BodyText = { text: string; isJson: boolean };

/** What the Response tab shows for a live response: the pretty form when it is JSON. */
export function responseBodyText(body: string, _contentType?: string): BodyText {
  if (!body) return { text: "", isJson: false };
  const pretty = prettyJson(body);
  return pretty !== null ? { text: pretty, isJson: true } : { text: body, isJson: false };
}

export type PanelInputs = {
  hasResponse: boolean;
  errorMessage?: string | null;
  isSending: boolean;
  cancelled: boolean;
  isLoadingExample: boolean;
};

export type PanelPhase = "idle" | "loading" | "content";

export function panelPhase(p: PanelInputs): PanelPhase {
  const hasError = p.errorMessage !== null && p.errorMessage !== undefined;
  if (!p.hasResponse && !hasError && !p.isSending && !p.cancelled && !p.isLoadingExample) return "idle";
  if (!p.hasResponse && (p.isSending || p.isLoadingExample)) return "loading";
  return "content";
}

export type ErrorCardKind = "environment" | "network";

export function errorCardKind(message: string): ErrorCardKind {
  return /\{\{[^}]+\}\}/.test(message) || /environment variable/i.test(message) ? "environment" : "network";
}

export const errorCardTexts: Record<ErrorCardKind, { badge: string; heading: string; hint: string }> = {
  environment: {
    badge: "Environment",
    heading: "Environment could not resolve",
    hint: "Check active project environments, fill missing values, then send again.",
  },
  network: {
    badge: "Network",
    heading: "Request failed before response",
    hint: "Review the URL, network access, proxy, and request settings.",
  },
};

const previewColours = {
  dark: { bg: "#1e1e1e", text: "#e1e1e6", track: "#18181b", thumb: "#3f3f46", hover: "#52525b" },
  light: { bg: "#ffffff", text: "#121214", track: "#f4f4f5", thumb: "#d4d4d8", hover: "#a1a1aa" },
};

export function previewStyleBlock(theme: "light" | "dark"): string {
  const c = previewColours[theme === "dark" ? "dark" : "light"];
  const scheme = theme === "dark" ? "dark" : "light";
  return (
    "<style>" +
    `html,body{margin:0;padding:16px;font-family:system-ui, -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, sans-serif;` +
    `line-height:1.5;overflow:auto;background:${c.bg};color:${c.text};color-scheme:${scheme};}` +
    `::-webkit-scrollbar{width:10px;height:10px;}` +
    `::-webkit-scrollbar-track{background:${c.track};}` +
    `::-webkit-scrollbar-thumb{background:${c.thumb};border:2px solid ${c.bg};border-radius:6px;}` +
    `::-webkit-scrollbar-thumb:hover{background:${c.hover};}` +
    "</style>"
  );
}

/** The preview's document: the raw body with the theme's style block. */
export function previewDocument(body: string, theme: "light" | "dark"): string {
  if (!body) return "";
  const style = previewStyleBlock(theme);
  const at = body.indexOf("<head>");
  if (at >= 0) return body.slice(0, at + 6) + style + body.slice(at + 6);
  return "<!DOCTYPE html><html><head>" + style + "</head><body>" + body + "</body></html>";
}
