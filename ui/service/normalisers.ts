// Turns the service's loosely shaped answers into the tree records. Unknown keys are
// kept; known keys are rewritten in one canonical form.
import type {
  EnvironmentVariable,
  Folder,
  MemberProfile,
  Project,
  RequestExample,
  SavedRequest,
  Workspace,
} from "./records";

type Obj = Record<string, unknown>;

export function isObject(value: unknown): value is Obj {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** An id becomes its number unless that is 0 or NaN; then it stays as it came. */
export function normaliseId(value: unknown): unknown {
  if (typeof value !== "number" && typeof value !== "string") return value;
  const n = Number(value);
  return n !== 0 && !Number.isNaN(n) ? n : value;
}

export function toNumber(value: unknown): number | undefined {
  if (typeof value === "number") return Number.isNaN(value) ? undefined : value;
  if (typeof value === "string" && value.trim() !== "") {
    const n = Number(value);
    return Number.isNaN(n) ? undefined : n;
  }
  return undefined;
}

/** The first key whose value is neither null nor absent; a non-list there gives []. */
function firstPresentList(record: Obj, keys: string[]): unknown[] {
  for (const key of keys) {
    const value = record[key];
    if (value !== null && value !== undefined) {
      return Array.isArray(value) ? value.filter(isObject) : [];
    }
  }
  return [];
}

function textOr(value: unknown, fallback: string): string {
  return typeof value === "string" ? value : fallback;
}

/** Project and folder names: text unchanged, other values in text form. */
function nameText(value: unknown): string {
  if (typeof value === "string") return value;
  return value === null || value === undefined ? "" : String(value);
}

export function unescapeBraces(text: string): string {
  return text.replace(/\\([{}])/g, "$1");
}

function urlText(value: unknown): unknown {
  if (value === null || value === undefined) return "";
  return typeof value === "string" ? unescapeBraces(value) : value;
}

function variableOf(value: Obj): EnvironmentVariable {
  return {
    id: normaliseId(value.id) as EnvironmentVariable["id"],
    name: textOr(value.name, ""),
    value: textOr(value.value, ""),
  };
}

export function sortByOrder<T extends { order?: unknown; id?: unknown }>(items: readonly T[]): T[] {
  const orderOf = (item: T) => toNumber(item.order) ?? 0;
  const idOf = (item: T) => toNumber(item.id) ?? 0;
  return [...items].sort((a, b) => orderOf(a) - orderOf(b) || idOf(a) - idOf(b));
}

/**
 * The ids in tree order after the moved item takes the place the target had, so an
 * item moved down lands after its target and one moved up lands before it.
 */
export function reorderIds(
  items: readonly { order?: unknown; id?: unknown }[],
  movedId: unknown,
  targetId: unknown,
): number[] {
  const ids = sortByOrder(items).map((item) => Number(item.id));
  const from = ids.indexOf(Number(movedId));
  const to = ids.indexOf(Number(targetId));
  if (from < 0 || to < 0 || from === to) return ids;
  const moved = ids.splice(from, 1)[0];
  ids.splice(to, 0, moved);
  return ids;
}

function orderValue(value: unknown): number {
  if (typeof value === "number") return value;
  if (value === null || value === undefined || value === "") return 0;
  const n = Number(value);
  return Number.isNaN(n) ? 0 : n;
}

export function normaliseExample(raw: unknown): RequestExample {
  const record: Obj = isObject(raw) ? raw : {};
  const out: Obj = { ...record, id: normaliseId(record.id), url: urlText(record.url) };
  if (out.status === null || out.status === "") delete out.status;
  return out as RequestExample;
}

export function normaliseRequest(raw: unknown): SavedRequest {
  const record: Obj = isObject(raw) ? raw : {};
  const out: Obj = {
    ...record,
    id: normaliseId(record.id),
    order: orderValue(record.order),
    url: urlText(record.url),
    examples: Array.isArray(record.examples)
      ? record.examples.filter(isObject).map(normaliseExample)
      : [],
  };
  const folderSource =
    record.folder_id !== null && record.folder_id !== undefined ? record.folder_id : record.folderId;
  if (folderSource !== null && folderSource !== undefined) {
    const n = Number(folderSource);
    if (n === 0 || Number.isNaN(n)) delete out.folder_id;
    else out.folder_id = n;
  }
  return out as SavedRequest;
}

export function normaliseFolder(raw: unknown): Folder {
  const record: Obj = isObject(raw) ? raw : {};
  return {
    ...record,
    id: normaliseId(record.id) as Folder["id"],
    name: nameText(record.name),
    children: firstPresentList(record, ["children", "subfolders", "sub_folders"]).map(normaliseFolder),
    requests: sortByOrder(
      firstPresentList(record, ["requests", "folder_requests", "items"]).map(normaliseRequest),
    ),
  };
}

export function normaliseProject(raw: unknown): Project {
  const record: Obj = isObject(raw) ? raw : {};
  return {
    ...record,
    id: normaliseId(record.id) as Project["id"],
    name: nameText(record.name),
    color: record.color === null || record.color === undefined ? "" : record.color,
    environments: (firstPresentList(record, ["environments", "environment"]) as Obj[]).map(variableOf),
    folders: firstPresentList(record, ["folders", "folder", "collections"]).map(normaliseFolder),
  };
}

export function normaliseWorkspace(raw: unknown): Workspace {
  const record: Obj = isObject(raw) ? raw : {};
  return {
    ...record,
    id: normaliseId(record.id) as Workspace["id"],
    slug: textOr(record.slug, ""),
    name: textOr(record.name, ""),
    environments: (firstPresentList(record, ["environments"]) as Obj[]).map(variableOf),
    projects: firstPresentList(record, ["projects", "collections"]).map(normaliseProject),
  };
}

/** A variable carried by a live event. */
export function normaliseEnvironmentVariable(payload: unknown): EnvironmentVariable {
  const record: Obj = isObject(payload) ? payload : {};
  const value =
    typeof record.value === "string" ? record.value : typeof record.color === "string" ? record.color : "";
  return { id: toNumber(record.id) ?? 0, name: nameText(record.name), value };
}

export function unwrapWorkspaceDetail(value: unknown): unknown {
  if (!isObject(value)) return value;
  if ("projects" in value || "collections" in value) return value;
  if (isObject(value.data)) return unwrapWorkspaceDetail(value.data);
  if (isObject(value.workspace)) return unwrapWorkspaceDetail(value.workspace);
  return value;
}

export function unwrapModel(value: unknown): unknown {
  if (value === null || value === undefined) return value;
  if (typeof value === "string") {
    try {
      return unwrapModel(JSON.parse(value));
    } catch {
      return value;
    }
  }
  if (typeof value !== "object") return value;
  const record = value as Obj;
  if (isObject(record.data) && !("original" in record)) return unwrapModel(record.data);
  if (isObject(record.original)) {
    const inner = record.original.data;
    if (inner !== null && inner !== undefined) return inner;
  }
  return value;
}

const RESOURCE_KEYS = ["folder", "request", "example", "project", "environment", "workspace", "collection"];

/** The record a change answer carries, or null. */
export function resourceOf(answer: unknown): Obj | null {
  const value = unwrapModel(answer);
  if (!isObject(value)) return null;
  if (toNumber(value.id) !== undefined) return value;
  for (const key of RESOURCE_KEYS) {
    const inner = value[key];
    if (isObject(inner) && toNumber(inner.id) !== undefined) return inner;
  }
  return null;
}

export function positiveIdOf(answer: unknown): number | null {
  const id = toNumber(resourceOf(answer)?.id);
  return id !== undefined && id > 0 ? id : null;
}

/**
 * The first id found under the keys, in the record and then in meta. null (or the text
 * "null") is an explicit answer; undefined means neither source said anything.
 */
export function idField(record: unknown, meta: unknown, ...keys: string[]): number | null | undefined {
  for (const source of [record, meta]) {
    if (!isObject(source)) continue;
    for (const key of keys) {
      if (!(key in source) || source[key] === undefined) continue;
      const value = source[key];
      if (value === null || value === "null") return null;
      const n = toNumber(value);
      if (n !== undefined) return n;
    }
  }
  return undefined;
}

function firstText(record: Obj, keys: string[]): string | undefined {
  for (const key of keys) {
    const value = record[key];
    if (typeof value === "string" && value.trim() !== "") return value.trim();
  }
  return undefined;
}

export function normaliseMemberProfile(body: unknown): MemberProfile | undefined {
  if (!isObject(body)) return undefined;
  const record = isObject(body.data) ? body.data : body;
  const profile: MemberProfile = {};
  const name = firstText(record, ["name", "full_name", "display_name"]);
  const mobile = firstText(record, ["mobile", "phone", "cellphone"]);
  const email = firstText(record, ["email"]);
  if (name !== undefined) profile.name = name;
  if (mobile !== undefined) profile.mobile = mobile;
  if (email !== undefined) profile.email = email;
  return name === undefined && mobile === undefined && email === undefined ? undefined : profile;
}
