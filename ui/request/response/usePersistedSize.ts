import { useCallback, useState } from "react";
import { clampSize, readStoredSize, writeStoredSize } from "./response_placement";

/** A size kept in web storage and held within bounds; read again when an argument changes. */
export function usePersistedSize(
  storageKey: string,
  defaultSize: number,
  minSize: number,
  maxSize: number,
): [number, (value: number) => void] {
  const args = `${storageKey}|${defaultSize}|${minSize}|${maxSize}`;
  const [state, setState] = useState(() => ({ args, size: readStoredSize(storageKey, defaultSize, minSize, maxSize) }));
  let current = state;
  if (state.args !== args) {
    current = { args, size: readStoredSize(storageKey, defaultSize, minSize, maxSize) };
    setState(current);
  }
  const setSize = useCallback(
    (value: number) => {
      const size = clampSize(value, minSize, maxSize);
      setState({ args: `${storageKey}|${defaultSize}|${minSize}|${maxSize}`, size });
      writeStoredSize(storageKey, size);
    },
    [storageKey, defaultSize, minSize, maxSize],
  );
  return [current.size, setSize];
}
