// Rows of a stored request: read tolerantly from whatever the service or an import sends,
// written back in one canonical form.

import { type BodyFieldRow, type FieldType, fileNameOf, type KeyValueRow, newLocalId } from "./editor_request";

export interface SavedRow {
  key: string;
  value: string;
  type?: FieldType;
  disabled: boolean;
  order: number;
  status: 0 | 1;
  description?: string;
}

const metaMembers = ["order", "status", "disabled", "isDisabled", "is_disabled", "comment", "description"];
const bodyMetaMembers = [...metaMembers, "type"];

type Obj = Record<string, unknown>;

export function isObject(value: unknown): value is Obj {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function has(obj: Obj, name: string): boolean {
  return Object.prototype.hasOwnProperty.call(obj, name) && obj[name] !== undefined;
}

/** A stored value as text: missing is empty, a text is itself, anything else its compact JSON. */
export function rowText(value: unknown): string {
  if (value === undefined || value === null) return "";
  if (typeof value === "string") return value;
  try {
    return JSON.stringify(value) ?? "";
  } catch {
    return "";
  }
}

/** A stored row list: a list as it is, or the list that a JSON text holds; otherwise none. */
export function readRowList(stored: unknown): unknown[] {
  if (Array.isArray(stored)) return stored;
  if (typeof stored !== "string") return [];
  const text = stored.trim();
  if (!text) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

function isTruthyFlag(v: unknown): boolean {
  return v === true || v === 1 || v === "1" || v === "true";
}

/** The first of the disabled flags that is present, when it says disabled. */
export function disabledByFlag(row: Obj): boolean {
  const flag = ["disabled", "isDisabled", "is_disabled"].find((name) => has(row, name));
  return flag !== undefined && isTruthyFlag(row[flag]);
}

/** Whether a stored row is switched on. */
export function rowEnabled(row: Obj): boolean {
  if (disabledByFlag(row)) return false;
  const status = row.status;
  if (status === 0 || status === false || status === "0") return false;
  return true;
}

function rowComment(row: Obj): string | undefined {
  const raw = has(row, "description") ? row.description : row.comment;
  const text = rowText(raw).trim();
  return text ? text : undefined;
}

function readRows(stored: unknown, body: boolean): BodyFieldRow[] {
  const rows: BodyFieldRow[] = [];
  const meta = body ? bodyMetaMembers : metaMembers;
  for (const element of readRowList(stored)) {
    if (!isObject(element)) continue;
    const enabled = rowEnabled(element);
    if (has(element, "key") && has(element, "value")) {
      const row: BodyFieldRow = {
        id: newLocalId(),
        key: rowText(element.key),
        value: rowText(element.value),
        enabled,
        fieldType: rowText(element.type).toLowerCase() === "file" ? "file" : "text",
      };
      const comment = rowComment(element);
      if (comment !== undefined) row.comment = comment;
      rows.push(row);
      continue;
    }
    for (const [name, value] of Object.entries(element)) {
      if (meta.includes(name)) continue;
      rows.push({ id: newLocalId(), key: name, value: rowText(value), enabled, fieldType: "text" });
    }
  }
  return rows;
}

export function readKeyValueRows(stored: unknown): KeyValueRow[] {
  return readRows(stored, false).map(({ fieldType: _ignored, ...row }) => row);
}

export function readBodyFieldRows(stored: unknown): BodyFieldRow[] {
  return readRows(stored, true);
}

function isBlank(text: string | undefined): boolean {
  return !text || !text.trim();
}

function savedRow(row: KeyValueRow, order: number, value: string, type?: FieldType): SavedRow {
  return {
    key: row.key ?? "",
    value,
    ...(type !== undefined ? { type } : {}),
    disabled: !row.enabled,
    order,
    status: row.enabled ? 1 : 0,
    ...(isBlank(row.comment) ? {} : { description: (row.comment as string).trim() }),
  };
}

export function writeKeyValueRows(rows: readonly KeyValueRow[]): SavedRow[] {
  return rows
    .filter((r) => !isBlank(r.key) || !isBlank(r.value) || !isBlank(r.comment))
    .map((r, i) => savedRow(r, i + 1, r.value ?? ""));
}

export function writeBodyFieldRows(rows: readonly BodyFieldRow[]): SavedRow[] {
  return rows
    .filter((r) => !isBlank(r.key) || !isBlank(r.value) || !isBlank(r.comment) || !isBlank(r.filePath))
    .map((r, i) => {
      const type: FieldType = r.fieldType === "file" ? "file" : "text";
      return savedRow(r, i + 1, type === "file" ? fileNameOf(r) : (r.value ?? ""), type);
    });
}
