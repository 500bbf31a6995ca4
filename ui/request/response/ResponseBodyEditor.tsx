import { CodeEditor } from "../editor/CodeEditor";
import type { CodeEditorOptions } from "../editor/code_editor_props";
import { HUGE_BODY_UNITS, isLargeBody } from "./pretty_body";
import { LargeTextView } from "./LargeTextView";
import { useProgressiveText } from "./useProgressiveText";

type ResponseBodyEditorProps = {
  label: string;
  text: string;
  language: "json" | "plaintext";
  editable: boolean;
  onEdit?: (text: string) => void;
};

// Features that walk the whole text on the page's thread: left out for very large texts,
// whose view the editor then only has to draw line by line.
const leanOptions: CodeEditorOptions = {
  wordWrap: "off",
  folding: false,
  stickyScroll: { enabled: false },
  renderValidationDecorations: "off",
  occurrencesHighlight: "off",
  selectionHighlight: false,
  matchBrackets: "never",
  links: false,
  colorDecorators: false,
  unicodeHighlight: { ambiguousCharacters: false, invisibleCharacters: false, nonBasicASCII: false },
  guides: { indentation: false, bracketPairs: false },
  bracketPairColorization: { enabled: false },
};

// Read-only texts past this size reach the editor a slice at a time; past the second
// one the editor's own model would hold the page for seconds and take gigabytes, so they
// are shown in the large-text view instead.
const PROGRESSIVE_UNITS = 512 * 1024;
export const EDITOR_MAX_UNITS = HUGE_BODY_UNITS;

/** A response text in the code editor, or in the large-text view when it is too large. */
export function ResponseBodyEditor(props: ResponseBodyEditorProps) {
  if (!props.editable && props.text.length > EDITOR_MAX_UNITS) return <LargeTextView text={props.text} label={props.label} />;
  return <EditorView {...props} />;
}

function EditorView({ label, text, language, editable, onEdit }: ResponseBodyEditorProps) {
  const large = isLargeBody(text);
  const { initial, onMount } = useProgressiveText(text, editable ? Infinity : PROGRESSIVE_UNITS);
  return (
    <CodeEditor
      height="100%"
      language={language}
      value={initial}
      onMount={onMount}
      options={{ readOnly: !editable, ariaLabel: label, ...(large ? leanOptions : {}) }}
      onChange={editable ? (value) => onEdit?.(value ?? "") : undefined}
    />
  );
}
