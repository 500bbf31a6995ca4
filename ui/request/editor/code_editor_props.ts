// The properties and default options every code editor of the front end shares.
import type { BeforeMount, EditorProps, OnMount } from "@monaco-editor/react";
import type { editor as MonacoEditor } from "monaco-editor";
import type { EditorShortcuts } from "./editor_key_capture";

export type CodeEditorOptions = MonacoEditor.IStandaloneEditorConstructionOptions;

export type CodeEditorProps = Omit<EditorProps, "options" | "beforeMount" | "onMount" | "value" | "defaultValue" | "theme"> & {
  options?: CodeEditorOptions;
  beforeMount?: BeforeMount;
  onMount?: OnMount;
  editorShortcuts?: EditorShortcuts;
  value?: string;
};

export const CODE_EDITOR_FONT = "'JetBrains Mono', 'Fira Code', monospace";

export const defaultCodeEditorOptions: CodeEditorOptions = {
  minimap: { enabled: false },
  scrollBeyondLastLine: false,
  fontSize: 13,
  fontFamily: CODE_EDITOR_FONT,
  wordWrap: "on",
  lineNumbersMinChars: 3,
  padding: { top: 12, bottom: 12 },
  copyWithSyntaxHighlighting: false,
  fixedOverflowWidgets: true,
};

export function codeEditorOptions(options: CodeEditorOptions | undefined): CodeEditorOptions {
  return { ...defaultCodeEditorOptions, ...options };
}
