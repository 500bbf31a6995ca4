// Application and process: name, version, exit with a code, restart.
import { invoke } from "./ipc";

export function getName(): Promise<string> {
  return invoke("app.name");
}

/** The installed version ("1.0.7"). */
export function getVersion(): Promise<string> {
  return invoke("app.version");
}

export function exit(code = 0): Promise<void> {
  return invoke("process.exit", { code });
}

export function relaunch(): Promise<void> {
  return invoke("process.restart");
}
