import { Check, Copy } from "lucide-react";
import { useCopyText } from "./useCopyText";

type CopyButtonProps = { text: string; isDisabled?: boolean };

/** "Copy", then "Copied" with a check in the success colour for two seconds. */
export function CopyButton({ text, isDisabled = false }: CopyButtonProps) {
  const { copied, copy } = useCopyText(text);
  return (
    <button
      type="button"
      disabled={isDisabled}
      onClick={() => void copy()}
      className="inline-flex h-7 shrink-0 items-center gap-1.5 rounded-md border border-pm-border bg-pm-input px-2.5 text-xs font-medium text-pm-text hover:bg-pm-bg-3 disabled:opacity-50"
    >
      {copied ? <Check size={13} className="text-success" aria-hidden /> : <Copy size={13} aria-hidden />}
      {copied ? "Copied" : "Copy"}
    </button>
  );
}
