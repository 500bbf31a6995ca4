// Copy to the clipboard, with a short "Copied" confirmation. A refused write is ignored.
import { useCallback, useEffect, useRef, useState } from "react";

export const COPIED_FOR_MS = 2000;

export function useCopyText(text: string) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);
  const copy = useCallback(async () => {
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      return;
    }
    setCopied(true);
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_FOR_MS);
  }, [text]);
  return { copied, copy };
}
