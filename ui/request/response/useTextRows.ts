import { useEffect, useState } from "react";
import { textRows } from "./pretty_body";

/** The row starts of a text, from the worker; null until they are known. */
export function useTextRows(text: string): Uint32Array | null {
  const [known, setKnown] = useState<{ text: string; rows: Uint32Array } | null>(null);
  useEffect(() => {
    let current = true;
    void textRows(text).then((rows) => current && setKnown({ text, rows }));
    return () => {
      current = false;
    };
  }, [text]);
  return known && known.text === text ? known.rows : null;
}
