// Whole text files, within the granted directories or files picked in a dialog; other
// paths are refused with "forbidden path: " and the path.
import { invoke } from "./ipc";

export function readTextFile(path: string): Promise<string> {
  return invoke("fs.read_text_file", { path });
}

export function writeTextFile(path: string, contents: string): Promise<void> {
  return invoke("fs.write_text_file", { path, contents });
}
