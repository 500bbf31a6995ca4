// jsdom lays nothing out. The toolkit's tabs and the code input measure themselves, and
// menus and combo boxes move the focus with selectors built by CSS.escape.

export function stubResizeObserver(): void {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
}

export function stubCssEscape(): void {
  if (typeof CSS === "undefined" || !CSS.escape) {
    (globalThis as { CSS?: unknown }).CSS = { escape: (v: string) => v.replace(/[^\w-]/g, (c) => `\\${c}`) };
  }
}
