import { CodeEditor } from "../editor/CodeEditor";
import { isLargeBody } from "./pretty_body";

type ResponseBodyEditorProps = {
  label: string;
  text: string;
  language: "json" | "plaintext";
  editable: boolean;
  onEdit?: (text: string) => void;
};

/** A response text in the code editor; very large texts are shown without wrapping. */
export function ResponseBodyEditor({ label, text, language, editable, onEdit }: ResponseBodyEditorProps) {
  const large = isLargeBody(text);
  return (
    <CodeEditor
      height="100%"
      language={language}
      value={text}
      options={{ readOnly: !editable, ariaLabel: label, ...(large ? { wordWrap: "off", folding: false } : {}) }}
      onChange={editable ? (value) => onEdit?.(value ?? "") : undefined}
    />
  );
}
