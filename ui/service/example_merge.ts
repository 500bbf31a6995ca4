// How a cached example and an incoming copy of it (an answer, a live event, the tree's
// copy) combine, so a partial update never wipes the stored response or body.
import { keepCommentedText } from "../request/commented_json";
import { exampleStatus, readResponse, statusTextFor, toExampleResponse } from "../request/example_response";
import { normaliseExample } from "./normalisers";
import type { RequestExample } from "./records";

type Obj = Record<string, unknown>;

export function hasContent(value: unknown): boolean {
  if (value === null || value === undefined) return false;
  if (typeof value === "string") return value.trim() !== "";
  if (Array.isArray(value)) return value.length > 0;
  if (typeof value === "object") return Object.keys(value).length > 0;
  return true;
}

export function exampleHasContent(example: Obj | null | undefined): boolean {
  if (!example) return false;
  return ["body", "response", "response_info", "params", "headers"].some((key) => hasContent(example[key]));
}

export interface ResponsePair {
  response: unknown;
  response_info: unknown;
}

function positiveStatus(status: unknown): number | null {
  if (status === null || status === undefined || status === "") return null;
  const n = Number(status);
  return Number.isFinite(n) && n > 0 ? n : null;
}


export function chooseExampleResponse(cached: Obj | null | undefined, status: unknown, response: unknown, responseInfo: unknown): ResponsePair {
  const cachedPair: ResponsePair = { response: cached?.response, response_info: cached?.response_info };
  if (hasContent(response) || hasContent(responseInfo)) {
    return {
      response: hasContent(response) ? response : cachedPair.response,
      response_info: hasContent(responseInfo) ? responseInfo : cachedPair.response_info,
    };
  }
  const wanted = positiveStatus(status);
  if (wanted === null) return cachedPair;
  const read = readResponse(cachedPair.response, cachedPair.response_info);
  if (!read || read.status === wanted) return cachedPair;
  const statusText = statusTextFor(wanted) || read.statusText;
  return toExampleResponse({ ...read, status: wanted, statusText });
}

export function withExampleStatus<T extends Obj>(example: T): T {
  const status = exampleStatus(example as Parameters<typeof exampleStatus>[0]);
  return status === null || status === undefined ? example : { ...example, status: String(status) };
}

function statusReadFrom(pair: ResponsePair): number | null {
  const read = readResponse(pair.response, pair.response_info);
  return read && read.status > 0 ? read.status : null;
}

export function mergeExample(cached: Obj, updateRaw: Obj): RequestExample {
  const update = normaliseExample(updateRaw);
  const pair = chooseExampleResponse(cached, update.status, update.response, update.response_info);
  const readStatus = statusReadFrom(pair);
  const identity: Obj = {
    name: update.name,
    method: update.method,
    url: update.url,
    status:
      readStatus !== null
        ? String(readStatus)
        : update.status !== undefined && update.status !== ""
          ? update.status
          : cached.status,
  };
  const updateHas = exampleHasContent(update);
  const cachedHas = exampleHasContent(cached);
  let merged: Obj;
  if (updateHas && cachedHas) {
    merged = {
      ...cached,
      ...update,
      ...identity,
      body: hasContent(update.body) ? keepCommentedText(cached.body, update.body) : cached.body,
      response: hasContent(update.response) ? update.response : pair.response,
      response_info: hasContent(update.response_info) ? update.response_info : pair.response_info,
      params: hasContent(update.params) ? update.params : cached.params,
      headers: hasContent(update.headers) ? update.headers : cached.headers,
      body_type: update.body_type ?? cached.body_type,
    };
  } else if (updateHas) {
    merged = { ...update, ...pair };
  } else if (cachedHas) {
    merged = { ...cached, ...identity, ...pair, body_type: cached.body_type ?? update.body_type };
  } else {
    merged = { ...cached, ...identity };
  }
  return withExampleStatus(merged) as RequestExample;
}

export function mergeExampleDetail(
  exampleId: unknown,
  treeExamples: readonly RequestExample[] | null | undefined,
  detail: RequestExample | null | undefined,
): RequestExample | null {
  const treeCopy = (treeExamples ?? []).find((e) => Number(e.id) === Number(exampleId));
  if (treeCopy && detail) return mergeExample(detail, treeCopy);
  const one = treeCopy ?? detail;
  return one ? (withExampleStatus(one) as RequestExample) : null;
}
