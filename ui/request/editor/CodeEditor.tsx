// The one code editor of the front end. The component behind it is megabytes large, so
// it is fetched only when the first editor is shown, never before the first paint.
import { lazy, memo, Suspense } from "react";
import type { CodeEditorProps } from "./code_editor_props";

export type { CodeEditorProps } from "./code_editor_props";
export type { EditorShortcuts } from "./editor_key_capture";

const MonacoCodeEditor = lazy(() => import("./MonacoCodeEditor"));

function EditorLoading({ height }: { height?: string | number }) {
  return (
    <div
      role="status"
      aria-label="Loading editor"
      className="h-full w-full bg-pm-code-bg"
      style={{ height: height ?? "100%" }}
    />
  );
}

function CodeEditorInner(props: CodeEditorProps) {
  return (
    <Suspense fallback={<EditorLoading height={props.height} />}>
      <MonacoCodeEditor {...props} />
    </Suspense>
  );
}

export const CodeEditor = memo(CodeEditorInner);
