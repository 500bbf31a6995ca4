// The front end's typed bridge to the desktop shell.
export { isDesktop, invoke, Channel, listen, credentialSnapshot } from "./ipc";
export type { DesktopCredentials } from "./ipc";
export * from "./app";
export * from "./credentials";
export * from "./dialog";
export * from "./fs";
export * from "./opener";
export * from "./path";
export * from "./updater";
export * from "./window";
