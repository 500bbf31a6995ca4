// The one HTTP client of the cloud service: bearer token, refusal handling, the answer
// envelope and the single failure text every screen shows.

import axios, { type AxiosResponse } from "axios";
import { serviceApiBaseUrl } from "../shell/build_settings";
import { apiBridgeAdapter } from "../request/api_bridge";
import { isDesktop } from "../request/send_bridge";
import { endSession, sessionToken } from "./session";

export type ApiErrors = Record<string, string | string[]>;

export type ApiEnvelope<T = unknown> = {
  status: boolean;
  message: string | null;
  data?: T;
  errors?: ApiErrors;
};

export class ApiError extends Error {
  readonly envelope: ApiEnvelope;
  readonly httpStatus?: number;
  constructor(envelope: ApiEnvelope, httpStatus?: number) {
    super(envelope.message ?? "Request failed");
    this.name = "ApiError";
    this.envelope = envelope;
    this.httpStatus = httpStatus;
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** Reads an answer body as the service's envelope; only booleans count as a status. */
export function readEnvelope(body: unknown): ApiEnvelope {
  if (!isRecord(body)) return { status: false, message: null };
  const status =
    typeof body.status === "boolean" ? body.status : typeof body.success === "boolean" ? body.success : false;
  const envelope: ApiEnvelope = {
    status,
    message: typeof body.message === "string" ? body.message : body.message == null ? null : String(body.message),
    data: body.data,
  };
  if (body.errors !== undefined && body.errors !== null) envelope.errors = body.errors as ApiErrors;
  return envelope;
}

export const ServiceApiClient = axios.create({
  baseURL: serviceApiBaseUrl,
  headers: { "Content-Type": "application/json" },
});

if (isDesktop()) ServiceApiClient.defaults.adapter = apiBridgeAdapter;

ServiceApiClient.interceptors.request.use((config) => {
  const token = sessionToken();
  if (token) config.headers.set("Authorization", `Bearer ${token}`);
  return config;
});

ServiceApiClient.interceptors.response.use(undefined, (failure: unknown) => {
  if (axios.isAxiosError(failure) && failure.response?.status === 401) {
    const path = failure.config?.url ?? "";
    endSession({ reason: "unauthorized", skipRedirect: path.includes("/login") });
  }
  return Promise.reject(failure);
});

type Call = () => Promise<AxiosResponse>;

/** Resolves to the envelope's data; every refusal and failure becomes an ApiError. */
export async function envelopeCall<T = unknown>(call: Call): Promise<T> {
  let response: AxiosResponse;
  try {
    response = await call();
  } catch (failure) {
    if (failure instanceof ApiError) throw failure;
    if (axios.isAxiosError(failure) && failure.response) {
      const body = failure.response.data;
      const envelope =
        body !== undefined && body !== null && body !== ""
          ? readEnvelope(body)
          : { status: false, message: failure.message };
      throw new ApiError(envelope, failure.response.status);
    }
    throw new ApiError({
      status: false,
      message: failure instanceof Error ? failure.message : "Network error",
    });
  }
  const envelope = readEnvelope(response.data);
  if (!envelope.status) throw new ApiError(envelope);
  return envelope.data as T;
}

/**
 * Resolves to the body's data (or the body). A 2xx answer that says status or success
 * false is still a refusal and rejects with an ApiError of that body.
 */
export async function plainCall<T = unknown>(call: Call): Promise<T> {
  const response = await call();
  const body = response.data;
  if (isRecord(body) && (body.status === false || body.success === false)) {
    throw new ApiError(readEnvelope(body), response.status);
  }
  if (isRecord(body) && "data" in body) return body.data as T;
  return body as T;
}

/** Strings and string elements of lists, trimmed, empty ones dropped. */
export function collectErrorTexts(values: unknown[]): string[] {
  const texts: string[] = [];
  const add = (value: unknown) => {
    if (typeof value !== "string") return;
    const text = value.trim();
    if (text !== "") texts.push(text);
  };
  for (const value of values) {
    if (Array.isArray(value)) value.forEach(add);
    else add(value);
  }
  return texts;
}

/** The one text shown for a failed operation. */
export function errorText(failure: unknown): string {
  if (failure instanceof ApiError) {
    const errors = failure.envelope.errors;
    if (isRecord(errors)) {
      const pieces = collectErrorTexts(Object.values(errors));
      if (pieces.length > 0) return pieces.join("\n");
    }
    return failure.envelope.message ?? "Request failed";
  }
  if (failure instanceof Error) return failure.message;
  return "Unexpected error";
}

/**
 * Builds a service path from a template whose every placeholder is a record id: each
 * must be a positive integer and is written encoded; anything else fails before the call.
 */
export function servicePath(strings: TemplateStringsArray, ...ids: unknown[]): string {
  let path = strings[0];
  ids.forEach((id, index) => {
    path += encodeURIComponent(String(checkedId(id))) + strings[index + 1];
  });
  return path;
}

function checkedId(id: unknown): number {
  const value = typeof id === "string" && /^\d+$/.test(id.trim()) ? Number(id.trim()) : id;
  if (typeof value === "number" && Number.isSafeInteger(value) && value > 0) return value;
  throw new ApiError({ status: false, message: "Invalid id in request path" });
}
