// Local paths of the files picked for multipart rows. The service stores only a file's
// name, so the path lives here, in memory, for the rest of the run.
import type { BodyFieldRow } from "./editor_request";
import { isDesktop } from "./send_bridge";

export interface PickedFile {
  path: string;
  name: string;
}

type FileRow = Pick<BodyFieldRow, "key" | "value" | "enabled" | "fieldType" | "filePath">;

const memory = new Map<string, string>();

export function fileMemoryKey(requestId: string | number, key: string): string {
  return `${String(requestId)}::${key.trim()}`;
}

export function fileNameOfPath(path: string): string {
  const pieces = path.split(/[/\\]/);
  return pieces[pieces.length - 1] || path || "file";
}

function ownPath(row: Pick<FileRow, "filePath">): string {
  return (row.filePath ?? "").trim();
}

type OpenDialog = (options: Record<string, never>) => Promise<string | string[] | null>;
let openDialog: Promise<OpenDialog> | null = null;

function dialogFacility(): Promise<OpenDialog> {
  openDialog ??= import("../shell/desktop/dialog").then((m) => m.openDialog);
  return openDialog;
}

export async function pickLocalFile(): Promise<PickedFile | null> {
  if (!isDesktop()) return null;
  const chosen = await (await dialogFacility())({});
  if (chosen === null || chosen === undefined || Array.isArray(chosen)) return null;
  const path = String(chosen);
  return { path, name: fileNameOfPath(path) };
}

export function rememberFilePath(requestId: string | number, row: Pick<FileRow, "key">, path: string): void {
  const trimmedPath = path.trim();
  const key = (row.key ?? "").trim();
  if (!trimmedPath || !key) return;
  memory.set(fileMemoryKey(requestId, key), trimmedPath);
}

export function rememberedFilePath(requestId: string | number | null | undefined, row: FileRow): string | null {
  const own = ownPath(row);
  if (own) return own;
  if (requestId === null || requestId === undefined || requestId === "" || row.fieldType !== "file") return null;
  const key = (row.key ?? "").trim();
  if (!key) return null;
  return memory.get(fileMemoryKey(requestId, key)) ?? null;
}

function withPath<T extends FileRow>(row: T, path: string): T {
  const value = (row.value ?? "").trim();
  return { ...row, filePath: path, value: value || fileNameOfPath(path) };
}

export function attachRememberedFilePaths<T extends FileRow>(requestId: string | number | null | undefined, rows: readonly T[]): T[] {
  return rows.map((row) => {
    if (row.fieldType !== "file") return row;
    const path = rememberedFilePath(requestId, row);
    return path ? withPath(row, path) : row;
  });
}

export function carryOverFilePaths<T extends FileRow>(oldRows: readonly FileRow[], newRows: readonly T[]): T[] {
  const paths = new Map<string, string>();
  for (const row of oldRows) {
    const key = (row.key ?? "").trim();
    if (row.fieldType === "file" && ownPath(row) && key) paths.set(key, ownPath(row));
  }
  return newRows.map((row) => {
    if (row.fieldType !== "file" || ownPath(row)) return row;
    const key = (row.key ?? "").trim();
    const path = key ? paths.get(key) : undefined;
    return path ? withPath(row, path) : row;
  });
}

export function missingFileError(rows: readonly FileRow[]): string | null {
  const row = rows.find((r) => r.enabled && (r.key ?? "").trim() !== "" && r.fieldType === "file" && !ownPath(r));
  if (!row) return null;
  const name = (row.value ?? "").trim() || row.key.trim();
  return `Cannot send file "${name}": click Browse and select the file on your computer (only the file name is stored on the server).`;
}

/** Empties the memory; a reload does the same. */
export function forgetFilePaths(): void {
  memory.clear();
}
