// "kobu-tree-rename" puts one row of the sidebar into inline rename; its key is
// "project:", "folder:", "request:" or "example:" followed by the id.
export const TREE_RENAME_EVENT = "kobu-tree-rename";

export function requestTreeRename(key: string): void {
  window.dispatchEvent(new CustomEvent(TREE_RENAME_EVENT, { detail: { key } }));
}

export function onTreeRename(listener: (key: string) => void): () => void {
  const handler = (event: Event) => {
    const key = (event as CustomEvent<{ key?: unknown }>).detail?.key;
    if (typeof key === "string") listener(key);
  };
  window.addEventListener(TREE_RENAME_EVENT, handler);
  return () => window.removeEventListener(TREE_RENAME_EVENT, handler);
}
