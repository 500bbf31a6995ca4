// Saving a value as a JSON file: the native save dialog and a text-file write inside the
// desktop shell, a download in a browser.
import { isDesktop, saveDialog, writeTextFile } from "../desktop";
import { clickDownloadLink } from "./download_link";
import { sanitizeFileName } from "./file_name";

export type SaveJsonResult = { status: "saved"; path: string } | { status: "cancelled" };

const FALLBACK_JSON_NAME = "export.json";

/** The suggested name as the desktop save dialog gets it: ".json" added when missing. */
export function jsonDialogName(fileName: string): string {
  return fileName.endsWith(".json") ? fileName : `${fileName}.json`;
}

/** Offers `text` as a browser download named `fileName`. */
export function downloadText(fileName: string, text: string, type: string): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  try {
    clickDownloadLink(fileName, url);
  } finally {
    // The download has taken its copy by the next task.
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
}

/** Rejects when the dialog or the write fails; the user's chosen path is used as chosen. */
export async function saveJsonFile(fileName: string, value: unknown): Promise<SaveJsonResult> {
  const text = JSON.stringify(value, null, 2);
  const suggested = sanitizeFileName(fileName, FALLBACK_JSON_NAME);
  if (!isDesktop) {
    downloadText(suggested, text, "application/json");
    return { status: "saved", path: suggested };
  }
  const path = await saveDialog({
    defaultPath: jsonDialogName(suggested),
    filters: [{ name: "JSON", extensions: ["json"] }],
  });
  if (path === null || path === undefined) return { status: "cancelled" };
  await writeTextFile(path, text);
  return { status: "saved", path };
}
