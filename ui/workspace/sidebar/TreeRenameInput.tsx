// The inline rename field of a tree row: Enter or leaving commits, Escape puts the
// name back.
import { useEffect, useRef, useState } from "react";

export type TreeRenameInputProps = {
  initial: string;
  onCommit: (name: string) => void;
  onDone: () => void;
};

export function TreeRenameInput({ initial, onCommit, onDone }: TreeRenameInputProps) {
  const [value, setValue] = useState(initial);
  const ref = useRef<HTMLInputElement>(null);
  const finished = useRef(false);
  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);
  const finish = (commit: boolean) => {
    if (finished.current) return;
    finished.current = true;
    if (commit) onCommit(value);
    onDone();
  };
  return (
    <input
      ref={ref}
      aria-label="New name"
      value={value}
      className="min-w-0 flex-1 rounded border border-pm-orange bg-pm-bg px-1 text-[13px] text-pm-text outline-none"
      onChange={(e) => setValue(e.target.value)}
      onClick={(e) => e.stopPropagation()}
      onDoubleClick={(e) => e.stopPropagation()}
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === "Enter") finish(true);
        else if (e.key === "Escape") finish(false);
      }}
      onBlur={() => finish(true)}
    />
  );
}
