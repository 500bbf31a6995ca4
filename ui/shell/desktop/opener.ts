// Handing addresses and files to the desktop: the default handler and the file manager.
import { invoke } from "./ipc";

/** http, https, mailto and tel addresses; others: "Not allowed to open url …". */
export function openUrl(url: string): Promise<void> {
  return invoke("opener.open_url", { url });
}

/** A file or folder in the granted directories; others: "Not allowed to open path …". */
export function openPath(path: string): Promise<void> {
  return invoke("opener.open_path", { path });
}

/** Shows the file(s) selected in the file manager, wherever they lie. */
export function revealItemInDir(paths: string | string[]): Promise<void> {
  return invoke("opener.reveal_item_in_dir", { paths: Array.isArray(paths) ? paths : [paths] });
}

/** Opens an address with the system handler through the system shell's own rule. */
export function shellOpen(address: string): Promise<void> {
  return invoke("shell.open", { path: address });
}
