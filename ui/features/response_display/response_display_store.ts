// The front end's store of the last outcome shown per tab, request or example. Inside
// the desktop shell it mirrors the back end's day-scoped store; in a plain browser it
// keeps itself in web storage.

import { createStore, useStore, type StoreApi } from "zustand";
import { invoke as desktopInvoke, isDesktop } from "../../shell/desktop/ipc";
import {
  type DisplayOrderAndEntries,
  markRestoredEntry,
  mergeDisplayEntry,
  promoteDisplayKey,
  type ResponseDisplayEntry,
  type ResponseDisplayKey,
  trimDisplayStore,
} from "./display_entry";
import { mirrorCopy } from "./mirror_copy";

export const BROWSER_CACHE_KEY = "kobu-response-cache";

export type ResponseDisplayState = DisplayOrderAndEntries & {
  hydrated: boolean;
  getEntry(key: ResponseDisplayKey): ResponseDisplayEntry | undefined;
  setEntry(key: ResponseDisplayKey, update: Partial<ResponseDisplayEntry>): void;
  touchEntry(key: ResponseDisplayKey): void;
  hydrateFromBackend(): Promise<void>;
};

type Invoke = (cmd: string, args?: Record<string, unknown>) => Promise<unknown>;
type Storage = Pick<globalThis.Storage, "getItem" | "setItem">;

export type DisplayStoreOptions =
  | { variant: "desktop"; invoke: Invoke }
  | { variant: "browser"; storage: Storage | null };

const warn = (text: string) => (error: unknown) => console.warn(`[ResponseDisplay] ${text}`, error);

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** An order and entries read back from a stored copy: cut, and cut bodies marked. */
export function restoredState(value: unknown): DisplayOrderAndEntries {
  const source = isRecord(value) ? value : {};
  const order = Array.isArray(source.order) ? source.order.filter((k): k is string => typeof k === "string") : [];
  const entries: Record<string, ResponseDisplayEntry> = {};
  if (isRecord(source.entries)) {
    for (const [key, entry] of Object.entries(source.entries)) {
      if (isRecord(entry)) entries[key] = markRestoredEntry(entry as unknown as ResponseDisplayEntry);
    }
  }
  return trimDisplayStore(order, entries);
}

function isQuotaError(error: unknown): boolean {
  return (
    error instanceof DOMException &&
    (error.name === "QuotaExceededError" || error.name === "NS_ERROR_DOM_QUOTA_REACHED" || error.code === 22)
  );
}

/**
 * Writes the state to web storage. A full quota drops the oldest entries from the
 * written copy until it fits; the copy in memory keeps them for this run.
 */
export async function writeBrowserCopy(storage: Storage, state: DisplayOrderAndEntries): Promise<void> {
  let order = state.order.filter((key) => state.entries[key]);
  const copies = await Promise.all(order.map((key) => mirrorCopy(state.entries[key])));
  const entries: Record<string, ResponseDisplayEntry> = {};
  order.forEach((key, index) => (entries[key] = copies[index]));
  for (;;) {
    try {
      storage.setItem(BROWSER_CACHE_KEY, JSON.stringify({ state: { order, entries }, version: 0 }));
      return;
    } catch (error) {
      if (!isQuotaError(error) || order.length === 0) {
        warn("Failed to save:")(error);
        return;
      }
      const [oldest, ...rest] = order;
      console.warn(`[ResponseDisplay] Storage is full; dropping the oldest entry ${oldest}`);
      delete entries[oldest];
      order = rest;
    }
  }
}

export function createResponseDisplayStore(options: DisplayStoreOptions): StoreApi<ResponseDisplayState> {
  // Mirrored writes leave in the order of the changes, each after the one before it.
  let queue: Promise<void> = Promise.resolve();
  const enqueue = (work: () => Promise<void> | void) => {
    queue = queue.then(work).catch(warn("Failed to save:"));
  };

  const store = createStore<ResponseDisplayState>()((set, get) => {
    const persist = () => {
      if (options.variant !== "browser" || !options.storage) return;
      const storage = options.storage;
      const { order, entries } = get();
      enqueue(() => writeBrowserCopy(storage, { order, entries }));
    };
    return {
      order: [],
      entries: {},
      hydrated: false,
      getEntry: (key) => get().entries[key],
      setEntry: (key, update) => {
        const { order, entries, entry } = mergeDisplayEntry(get(), key, update);
        set({ order, entries });
        if (options.variant === "desktop") {
          const send = options.invoke;
          if (entry) {
            enqueue(async () => {
              const copy = await mirrorCopy(entry);
              send("set_response_display_cmd", { key, entry: copy }).catch(warn("Failed to save:"));
            });
          } else {
            enqueue(() => {
              send("clear_response_display_cmd", { key }).catch(warn("Failed to clear:"));
            });
          }
        }
        persist();
      },
      touchEntry: (key) => {
        if (!get().entries[key]) return;
        set({ order: promoteDisplayKey(get().order, key) });
        if (options.variant === "desktop") {
          const send = options.invoke;
          enqueue(() => {
            send("touch_response_display_cmd", { key }).catch(warn("Failed to touch:"));
          });
        }
        persist();
      },
      hydrateFromBackend: async () => {
        if (options.variant !== "desktop") return;
        try {
          const snapshot = await options.invoke("load_response_display_store_cmd", {});
          set({ ...restoredState(snapshot), hydrated: true });
        } catch (error) {
          warn("Failed to load:")(error);
          set({ hydrated: true });
        }
      },
    };
  });

  if (options.variant === "browser") {
    try {
      const text = options.storage?.getItem(BROWSER_CACHE_KEY);
      const saved = text ? (JSON.parse(text) as { state?: unknown }).state : undefined;
      store.setState({ ...restoredState(saved), hydrated: true });
    } catch (error) {
      warn("Failed to rehydrate:")(error);
      store.setState({ hydrated: true });
    }
  }
  return store;
}

function browserStorage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

export const ResponseDisplay: StoreApi<ResponseDisplayState> = createResponseDisplayStore(
  isDesktop ? { variant: "desktop", invoke: desktopInvoke } : { variant: "browser", storage: browserStorage() },
);

// The load is the first back-end command of the run: this module is imported first.
if (isDesktop) void ResponseDisplay.getState().hydrateFromBackend();

export function useResponseDisplay<T>(select: (state: ResponseDisplayState) => T): T {
  return useStore(ResponseDisplay, select);
}
