// Loads the code editor component once per run from the copy that travels with the page.
import { loader, type Monaco } from "@monaco-editor/react";
import { codeEditorBaseUrl } from "../../shell/build_settings";

export const LOCAL_CODE_EDITOR_BASE = "monaco/vs";

function sameHost(a: URL, b: URL): boolean {
  return a.protocol === b.protocol && a.host === b.host;
}

/**
 * The absolute base URL of the editor's files. A setting that points at another host is
 * not followed: the editor's scripts run with the page's rights, so they come only from
 * where the page itself came from.
 */
export function codeEditorBase(setting: string, pageUrl: string): string {
  const page = new URL(pageUrl);
  let base = new URL(LOCAL_CODE_EDITOR_BASE, page);
  if (setting.trim()) {
    try {
      const wanted = new URL(setting.trim(), page);
      if (sameHost(wanted, page)) base = wanted;
    } catch {
      // an unreadable setting keeps the local copy
    }
  }
  return base.href.replace(/\/+$/, "");
}

let configured = false;

function configure(): void {
  if (configured) return;
  configured = true;
  loader.config({ paths: { vs: codeEditorBase(codeEditorBaseUrl, document.baseURI) } });
}

/** Sets the loader's base before the first editor mounts. */
export function prepareCodeEditorLoader(): void {
  configure();
}

/** The component's instance; resolves once it has loaded. */
export function loadCodeEditor(): Promise<Monaco> {
  configure();
  return loader.init() as Promise<Monaco>;
}
