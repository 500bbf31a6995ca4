// Saving the generated page: the native save dialog and a text-file write inside the
// desktop shell, a download in a browser.
import { isDesktop, saveDialog, writeTextFile } from "../../shell/desktop";
import { sanitizeFileName } from "../../shell/files/file_name";
import { downloadText } from "../../shell/files/save_json_file";

export type SaveHtmlResult = { status: "saved"; path: string } | { status: "cancelled" };

const FALLBACK_HTML_NAME = "docs.html";

/** The suggested name as the desktop save dialog gets it: ".html" added when missing. */
export function htmlDialogName(fileName: string): string {
  return fileName.endsWith(".html") ? fileName : `${fileName}.html`;
}

export function downloadHtmlFile(fileName: string, html: string): void {
  downloadText(fileName, html, "text/html");
}

/** Rejects when the dialog or the write fails; the chosen path is reported as chosen. */
export async function saveHtmlFile(fileName: string, html: string): Promise<SaveHtmlResult> {
  // The name comes from text anyone in the workspace can set: keep it one plain name.
  const suggested = sanitizeFileName(fileName, FALLBACK_HTML_NAME);
  if (!isDesktop) {
    downloadHtmlFile(suggested, html);
    return { status: "saved", path: suggested };
  }
  const path = await saveDialog({ defaultPath: htmlDialogName(suggested), filters: [{ name: "HTML", extensions: ["html"] }] });
  if (path === null || path === undefined) return { status: "cancelled" };
  await writeTextFile(path, html);
  return { status: "saved", path };
}
