// Base directories and path joining, resolved by the native side.
import { invoke } from "./ipc";

export type BaseDirectory =
  | "home"
  | "download"
  | "document"
  | "desktop"
  | "appData"
  | "appConfig"
  | "appCache"
  | "appLog"
  | "temp";

export function resolveDirectory(directory: BaseDirectory): Promise<string> {
  return invoke("path.resolve_directory", { directory });
}

export function downloadDir(): Promise<string> {
  return resolveDirectory("download");
}

export function join(...paths: string[]): Promise<string> {
  return invoke("path.join", { paths });
}
