// The editor component itself; loaded lazily by CodeEditor so start-up never waits for it.
import { memo, useEffect, useMemo, useRef } from "react";
import Editor, { type BeforeMount, type Monaco, type OnMount } from "@monaco-editor/react";
import type { editor as MonacoEditor } from "monaco-editor";
import "@fontsource/jetbrains-mono/latin-400.css";
import "@fontsource/jetbrains-mono/latin-700.css";
import { useAppTheme } from "../../shell/ThemeProvider";
import { loadCodeEditor, prepareCodeEditorLoader } from "./code_editor_loader";
import { documentThemeData, EDITOR_THEME } from "./editor_theme";
import { installEditorKeyCapture } from "./editor_key_capture";
import { codeEditorOptions, type CodeEditorProps } from "./code_editor_props";
import { valueSync } from "./editor_value_sync";

prepareCodeEditorLoader();

function defineEditorTheme(monaco: Monaco): void {
  monaco.editor.defineTheme(EDITOR_THEME, documentThemeData());
}

/** Comments and trailing commas are part of the request bodies' dialect; schemas are never fetched. */
export function setJsonChecking(monaco: Monaco): void {
  monaco.json.jsonDefaults.setDiagnosticsOptions({
    validate: true,
    allowComments: true,
    comments: "ignore",
    trailingCommas: "ignore",
    enableSchemaRequest: false,
    schemas: [],
  });
}

function replaceText(editor: MonacoEditor.IStandaloneCodeEditor, text: string): void {
  const model = editor.getModel();
  if (!model) return;
  // Through the model, so read-only editors take outside changes too, as one undo step.
  model.pushStackElement();
  model.pushEditOperations([], [{ range: model.getFullModelRange(), text }], () => null);
  model.pushStackElement();
}

function MonacoCodeEditorInner(props: CodeEditorProps) {
  const { options, beforeMount, onMount, editorShortcuts, value, ...viewProps } = props;
  const { resolvedTheme } = useAppTheme();
  const editorRef = useRef<MonacoEditor.IStandaloneCodeEditor | null>(null);
  const lastPushed = useRef<string | undefined>(value);
  const latestValue = useRef(value);
  latestValue.current = value;
  const shortcutsRef = useRef(editorShortcuts);
  shortcutsRef.current = editorShortcuts;
  const merged = useMemo(() => codeEditorOptions(options), [options]);

  const handleBeforeMount: BeforeMount = (monaco) => {
    setJsonChecking(monaco);
    defineEditorTheme(monaco);
    beforeMount?.(monaco);
  };

  const handleMount: OnMount = (editor, monaco) => {
    editorRef.current = editor;
    // The text may have changed while the component was loading.
    const now = latestValue.current;
    if (typeof now === "string" && editor.getValue() !== now) replaceText(editor, now);
    lastPushed.current = now;
    const container = editor.getContainerDomNode();
    const remove = installEditorKeyCapture(editor, container, () => shortcutsRef.current ?? {});
    editor.onDidDispose(() => {
      remove();
      if (editorRef.current === editor) editorRef.current = null;
    });
    onMount?.(editor, monaco);
  };

  useEffect(() => {
    const editor = editorRef.current;
    const sync = valueSync(value, lastPushed.current, editor ? editor.getValue() : null);
    if (sync === "none") return;
    lastPushed.current = value;
    if (sync === "replace" && editor && typeof value === "string") replaceText(editor, value);
  }, [value]);

  useEffect(() => {
    let cancelled = false;
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() => {
        void loadCodeEditor().then((monaco) => {
          if (cancelled) return;
          defineEditorTheme(monaco);
          monaco.editor.setTheme(EDITOR_THEME);
        }, () => undefined);
      });
    });
    return () => {
      cancelled = true;
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, [resolvedTheme]);

  return (
    <Editor
      {...viewProps}
      defaultValue={value}
      theme={EDITOR_THEME}
      options={merged}
      beforeMount={handleBeforeMount}
      onMount={handleMount}
    />
  );
}

const MonacoCodeEditor = memo(MonacoCodeEditorInner);
export default MonacoCodeEditor;
