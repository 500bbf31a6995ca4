// A project of the cached tree and the user's customisation turned into the data the
// documentation page carries and renders. Pure: nothing is fetched, stored or shown.
import type { Folder, Project, SavedRequest } from "../../service/records";
import { readResponse } from "../../request/example_response";
import { withBaseUrl } from "./base_url_override";
import { maskedHeaderValue, storedAuthSummary } from "./credential_masking";
import type { DocsConfig } from "./docs_config";

export type CollectedEndpoint = {
  method: string;
  name: string;
  url: string;
  params: unknown[];
  headers: { key: unknown; value: unknown }[];
  body: string;
  group: string;
  responseRaw: string | null;
  /** What the page may say about the stored authorisation; null without one. */
  auth: { label: string; apiKeyHeader?: string } | null;
};

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

export type DocsParameter = { name: string; in: "query" | "header"; type: "string"; required: boolean; desc: string };

export type DocsEndpoint = {
  id: string;
  method: string;
  path: string;
  summary: string;
  description: string;
  parameters: DocsParameter[];
  requestExample: JsonValue;
  responseExample: JsonValue;
  /** Present only with "Auth Info" on and a stored authorisation. */
  auth?: string;
};

export type DocsSection = { groupName: string; endpoints: DocsEndpoint[] };
export type EnvConfigCard = { label: string; value: string; desc: string };
export type LandingConfig = { heroTag: string; heroTitle: string; heroDescription: string; envConfigCards: EnvConfigCard[] };

export type DocumentationModel = {
  title: string;
  version: string;
  landingConfig: LandingConfig;
  envVars: Record<string, string>;
  sections: DocsSection[];
};

type ModelConfig = Pick<
  DocsConfig,
  "projectName" | "baseUrl" | "heroTitle" | "heroDescription" | "showEnvVars" | "showEndpoints" | "showAuth"
>;

const text = (value: unknown): string => (typeof value === "string" ? value : value === undefined || value === null ? "" : String(value));

function rowList(stored: unknown): unknown[] {
  if (stored === undefined || stored === null || stored === "") return [];
  let value = stored;
  if (typeof stored === "string") {
    try {
      value = JSON.parse(stored);
    } catch {
      return [];
    }
  }
  return Array.isArray(value) ? value : [];
}

function bodyText(body: unknown): string {
  if (body === undefined || body === null || body === "") return "";
  if (typeof body === "string") return body;
  try {
    return JSON.stringify(body, null, 2) ?? String(body);
  } catch {
    return String(body);
  }
}

function firstResponse(request: SavedRequest): string | null {
  const first = Array.isArray(request.examples) ? request.examples[0] : undefined;
  const response = first?.response;
  if (response === undefined || response === null || response === "") return null;
  return typeof response === "string" ? response : bodyText(response);
}

const field = (row: unknown, name: string): unknown =>
  typeof row === "object" && row !== null ? (row as Record<string, unknown>)[name] : undefined;

function collectRequest(request: SavedRequest, group: string): CollectedEndpoint {
  const method = text(request.method).toUpperCase();
  const summary = storedAuthSummary(request.auth_type, request.auth);
  return {
    method: method || "GET",
    name: text(request.name),
    url: text(request.url),
    params: rowList(request.params),
    headers: rowList(request.headers).map((row) => ({ key: field(row, "key"), value: field(row, "value") })),
    body: bodyText(request.body),
    group,
    responseRaw: firstResponse(request),
    auth: summary ? { label: summary.label, ...(summary.apiKeyHeader ? { apiKeyHeader: summary.apiKeyHeader } : {}) } : null,
  };
}

/** The endpoints of the folders and all their descendants: a folder's own requests first, depth first. */
export function collectEndpoints(folders: readonly Folder[], prefix = ""): CollectedEndpoint[] {
  const out: CollectedEndpoint[] = [];
  for (const folder of Array.isArray(folders) ? folders : []) {
    const name = text(folder.name);
    const group = prefix === "" ? name : `${prefix} / ${name}`;
    for (const request of Array.isArray(folder.requests) ? folder.requests : []) out.push(collectRequest(request, group));
    out.push(...collectEndpoints(folder.children ?? [], group));
  }
  return out;
}

/** Null for absent or empty text, the value of strict JSON, else the text itself. */
export function parseJsonOrText(value: string | null | undefined): JsonValue {
  if (value === undefined || value === null || value === "") return null;
  try {
    return JSON.parse(value) as JsonValue;
  } catch {
    return value;
  }
}

export function exampleResponsePayload(responseRaw: string | null): JsonValue {
  if (responseRaw === null) return null;
  const display = readResponse(responseRaw);
  if (display && display.body !== "") return parseJsonOrText(display.body);
  return parseJsonOrText(responseRaw);
}

export function adjustHexColor(hex: string, amount: number): string {
  const value = Number.parseInt(hex.replace("#", ""), 16);
  const channel = (shift: number) => Math.min(255, Math.max(0, ((value >> shift) & 0xff) + amount));
  return "#" + [16, 8, 0].map((shift) => channel(shift).toString(16).padStart(2, "0")).join("");
}

function parametersOf(endpoint: CollectedEndpoint): DocsParameter[] {
  const params = endpoint.params.map((row): DocsParameter => ({
    name: text(field(row, "key")),
    in: "query",
    type: "string",
    required: false,
    desc: text(field(row, "description")),
  }));
  const headers = endpoint.headers.map((row): DocsParameter => {
    const name = text(row.key);
    return { name, in: "header", type: "string", required: true, desc: maskedHeaderValue(name, text(row.value), endpoint.auth?.apiKeyHeader) };
  });
  return [...params, ...headers];
}

function sectionsOf(endpoints: readonly CollectedEndpoint[], config: ModelConfig): DocsSection[] {
  const groups = new Map<string, CollectedEndpoint[]>();
  for (const endpoint of endpoints) {
    const key = endpoint.group || "Default";
    const list = groups.get(key);
    if (list) list.push(endpoint);
    else groups.set(key, [endpoint]);
  }
  return [...groups].map(([groupName, members], s) => ({
    groupName,
    endpoints: members.map((endpoint, e): DocsEndpoint => ({
      id: `ep-${s}-${e}`,
      method: endpoint.method,
      path: withBaseUrl(config.baseUrl, endpoint.url),
      summary: endpoint.name,
      description: endpoint.name,
      parameters: parametersOf(endpoint),
      requestExample: parseJsonOrText(endpoint.body),
      responseExample: exampleResponsePayload(endpoint.responseRaw),
      ...(config.showAuth && endpoint.auth ? { auth: endpoint.auth.label } : {}),
    })),
  }));
}

export function buildDocumentationModel(project: Project, config: ModelConfig): DocumentationModel {
  const variables = config.showEnvVars && Array.isArray(project.environments) ? project.environments : [];
  const cards: EnvConfigCard[] = [];
  if (config.baseUrl !== "") cards.push({ label: "Base URL", value: config.baseUrl, desc: "Main API endpoint base URL" });
  // No prototype: a variable may be called "__proto__".
  const envVars: Record<string, string> = Object.create(null);
  for (const variable of variables) {
    cards.push({ label: text(variable.name), value: text(variable.value), desc: "Environment Variable" });
    envVars[text(variable.name)] = text(variable.value);
  }
  return {
    title: config.projectName || "API Documentation",
    version: "v1.0.0",
    landingConfig: {
      heroTag: "API Documentation",
      heroTitle: config.heroTitle || "Welcome to API Portal",
      heroDescription: config.heroDescription || "Explore the API endpoints, parameters, and responses.",
      envConfigCards: cards,
    },
    envVars,
    sections: config.showEndpoints ? sectionsOf(collectEndpoints(project.folders ?? []), config) : [],
  };
}
