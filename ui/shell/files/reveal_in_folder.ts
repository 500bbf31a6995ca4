// Showing a saved file in the file manager, or at least opening its folder.
import { isDesktop, openPath, revealItemInDir } from "../desktop";
import { error as errorToast } from "../toasts";

/** The folder part of a path ("/a/b.json" → "/a", "/b.json" → "/"). */
export function parentFolder(path: string): string {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  if (cut < 0) return path;
  if (cut === 0) return path.slice(0, 1);
  return path.slice(0, cut);
}

/** True when the file manager was asked to show the file or its folder; never rejects. */
export async function revealInFolder(path?: string | null): Promise<boolean> {
  if (!path || !isDesktop) return false;
  let first: unknown;
  try {
    await revealItemInDir(path);
    return true;
  } catch (failure) {
    first = failure;
  }
  try {
    await openPath(parentFolder(path));
    return true;
  } catch {
    errorToast(first instanceof Error && first.message ? first.message : "Could not open folder");
    return false;
  }
}
