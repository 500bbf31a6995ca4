// Service-API calls inside the desktop shell travel through send_http_request: free of
// the web view's cross-origin limits, on the "Use system proxy for app" route, never
// logged, never cancelled, never through the custom proxy.

import axios, { AxiosError, type AxiosResponse, type InternalAxiosRequestConfig } from "axios";
import { invoke } from "../shell/desktop/ipc";
import { settingsSnapshot } from "../shell/app_settings_store";
import { isOkStatus, toResponseHeaderRecord, type HttpResponseInfo } from "./send_bridge";

export function toHeaderRecord(config: { headers?: unknown }): Record<string, string> {
  return toResponseHeaderRecord(config.headers);
}

export function toBodyText(data: unknown): string | null {
  if (data === null || data === undefined || data === "") return null;
  if (typeof data === "string") return data;
  if (typeof data === "object") {
    try {
      const json = JSON.stringify(data);
      if (json !== undefined) return json;
    } catch {
      // falls through to the text form
    }
  }
  return String(data);
}

/** The answer body: parsed JSON for a non-empty JSON answer that parses, else the text. */
export function readAnswerData(info: Pick<HttpResponseInfo, "contentType" | "body">): unknown {
  const body = info.body ?? "";
  if (body !== "" && (info.contentType ?? "").toLowerCase().includes("application/json")) {
    try {
      return JSON.parse(body);
    } catch {
      return body;
    }
  }
  return body;
}

function commandArgs(method: string, url: string, headers: Record<string, string>, body: string | null) {
  return {
    requestId: crypto.randomUUID(),
    method: method.toUpperCase(),
    url,
    headers,
    body,
    multipartParts: null,
    useSystemProxy: settingsSnapshot().useSystemProxyForApp,
    customProxyUrl: null,
    customProxyUsername: null,
    customProxyPassword: null,
    logRequest: false,
  };
}

/** The transport of the service-API client inside the desktop shell. */
export async function apiBridgeAdapter(config: InternalAxiosRequestConfig): Promise<AxiosResponse> {
  const url = axios.getUri(config);
  const info = await invoke<HttpResponseInfo>(
    "send_http_request",
    commandArgs(config.method || "get", url, toHeaderRecord(config), toBodyText(config.data)),
  );
  const request = {};
  const response: AxiosResponse = {
    data: readAnswerData(info),
    status: info.status,
    statusText: info.statusText,
    headers: info.headers,
    config,
    request,
  };
  const accepts = typeof config.validateStatus === "function" ? config.validateStatus : isOkStatus;
  if (!accepts(info.status)) {
    throw new AxiosError(
      `Request failed with status code ${info.status}`,
      info.status >= 500 ? AxiosError.ERR_BAD_RESPONSE : AxiosError.ERR_BAD_REQUEST,
      config,
      request,
      response,
    );
  }
  return response;
}

export type BridgeAnswer = { status: number; ok: boolean; data: unknown; body: string };

/** One service call outside the API client (channel authorisation); every status resolves. */
export async function apiBridgeRequest(call: {
  method: string;
  url: string;
  headers?: Record<string, string>;
  body?: string | null;
}): Promise<BridgeAnswer> {
  const info = await invoke<HttpResponseInfo>(
    "send_http_request",
    commandArgs(call.method, call.url, call.headers ?? {}, call.body ?? null),
  );
  return {
    status: info.status,
    ok: isOkStatus(info.status),
    data: readAnswerData(info),
    body: info.body ?? "",
  };
}
