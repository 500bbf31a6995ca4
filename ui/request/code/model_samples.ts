// What the Model tab feeds the type generator: the JSON samples and the type names.

import { parseJsonc } from "../commented_json";
import type { EditorRequest } from "../editor_request";
import type { DisplayResponse } from "../example_response";
import type { ModelSource } from "./model_targets";

export const defaultRequestTypeName = "RequestBody";
export const defaultResponseTypeName = "ResponseBody";

/** The request body as compact JSON (comments and trailing commas gone), for a JSON body only. */
export function requestModelSample(request: Pick<EditorRequest, "bodyType" | "body">): string | null {
  if (request.bodyType !== "json") return null;
  const value = parseJsonc(request.body);
  return value === null ? null : JSON.stringify(value);
}

/** The response body as compact JSON; an object's "data" member stands for the whole envelope. */
export function responseModelSample(response: Pick<DisplayResponse, "body"> | null | undefined): string | null {
  if (!response) return null;
  const value = parseJsonc(response.body);
  if (value === null) return null;
  if (typeof value === "object" && !Array.isArray(value) && Object.prototype.hasOwnProperty.call(value, "data")) {
    return JSON.stringify((value as Record<string, unknown>).data ?? null);
  }
  return JSON.stringify(value);
}

function typeStem(name: string | null | undefined): string {
  return (name ?? "").trim().replace(/[^A-Za-z0-9]+/g, "");
}

export function requestTypeNameOf(request: Pick<EditorRequest, "name">): string {
  const stem = typeStem(request.name);
  return stem ? stem + "Request" : defaultRequestTypeName;
}

export function responseTypeNameOf(request: Pick<EditorRequest, "name">): string {
  const stem = typeStem(request.name);
  return stem ? stem + "Response" : defaultResponseTypeName;
}

export interface ModelInput {
  name: string;
  sample: string;
}

export function collectModelInputs(
  source: ModelSource,
  requestSample: string | null,
  responseSample: string | null,
  requestTypeName: string,
  responseTypeName: string,
): ModelInput[] {
  const inputs: ModelInput[] = [];
  if ((source === "request" || source === "both") && requestSample !== null) {
    inputs.push({ name: requestTypeName, sample: requestSample });
  }
  if ((source === "response" || source === "both") && responseSample !== null) {
    inputs.push({ name: responseTypeName, sample: responseSample });
  }
  return inputs;
}

export function missingSampleMessage(source: ModelSource): string {
  switch (source) {
    case "request":
      return "// Add a valid JSON request body to generate a model.";
    case "response":
      return "// Send the request or select an example to capture a JSON response.";
    default:
      return "// Provide JSON in the request body and/or response to generate models.";
  }
}
