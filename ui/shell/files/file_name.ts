// Suggested file names are often built from text anyone in a workspace can set (a
// project's name). Before such a name reaches a save dialog or a download it must stay a
// single plain name: no folder parts, no NUL or control characters, not "." or "..".

const UNSAFE = /[/\\\u0000-\u001f\u007f-\u009f]/g;

export const FALLBACK_FILE_NAME = "untitled";

/** The name with separators and control characters replaced by "_", or `fallback`. */
export function sanitizeFileName(name: string, fallback: string = FALLBACK_FILE_NAME): string {
  const cleaned = name.replace(UNSAFE, "_").trim();
  if (cleaned === "" || /^\.+$/.test(cleaned)) return fallback;
  return cleaned;
}
