// Request reorder within a folder: the order is shown at once, sent 300 ms after the last
// drag of a burst, and put back when the service refuses it. Also the slot through which
// live sync consults the one reorder controller, and the bus that tells open tabs about
// created and updated requests and examples.

export const REORDER_DEBOUNCE_MS = 300;

export interface ReorderController {
  cancelPending(folderId: number): void;
  shouldSkipBroadcast(folderId: number): boolean;
}

export interface RequestSyncEvent {
  workspaceId: number | string;
  requestId: number | string;
  event: "request.created" | "request.updated";
}

export interface ExampleSyncEvent {
  workspaceId: number | string;
  requestId: number | string;
  exampleId: number | string;
  event: "example.created" | "example.updated";
}

let controller: ReorderController | null = null;
const requestListeners = new Set<(event: RequestSyncEvent) => void>();
const exampleListeners = new Set<(event: ExampleSyncEvent) => void>();

export function setReorderController(next: ReorderController | null | undefined): void {
  controller = next ?? null;
}

export function cancelPendingReorder(folderId: unknown): void {
  controller?.cancelPending(Number(folderId));
}

export function shouldSkipReorderBroadcast(folderId: unknown): boolean {
  return controller?.shouldSkipBroadcast(Number(folderId)) ?? false;
}

export function onRequestEvent(listener: (event: RequestSyncEvent) => void): () => void {
  const own = (event: RequestSyncEvent) => listener(event);
  requestListeners.add(own);
  return () => requestListeners.delete(own);
}

export function emitRequestEvent(event: RequestSyncEvent): void {
  for (const listener of [...requestListeners]) listener(event);
}

export function onExampleEvent(listener: (event: ExampleSyncEvent) => void): () => void {
  const own = (event: ExampleSyncEvent) => listener(event);
  exampleListeners.add(own);
  return () => exampleListeners.delete(own);
}

export function emitExampleEvent(event: ExampleSyncEvent): void {
  for (const listener of [...exampleListeners]) listener(event);
}

/** An order worth sending: at least two ids, none twice. */
export function isValidOrder(order: unknown[]): boolean {
  if (order.length < 2) return false;
  const seen = new Set(order.map(Number));
  return seen.size === order.length;
}

/** The sent order: the user's order, then requests of the folder it did not know (created meanwhile). */
export function orderToSend(order: number[], folderOrder: number[] | null): number[] {
  if (!folderOrder) return order;
  const named = new Set(order);
  return [...order, ...folderOrder.filter((id) => !named.has(id))];
}

export interface ReorderPorts {
  /** Applies an order to the cached tree; the folder's previous order, or null when it is not cached. */
  apply(folderId: number, order: number[]): number[] | null;
  /** The folder's current cached order, or null. */
  currentOrder(folderId: number): number[] | null;
  send(folderId: number, order: number[]): Promise<unknown>;
  /** Called after a refused send has put the snapshot back. */
  onFailure(failure: unknown): void;
  /** The folders being saved changed. */
  onSavingChange(folders: ReadonlySet<number>): void;
}

interface PendingReorder {
  timer: ReturnType<typeof setTimeout>;
  snapshot: number[];
  order: number[];
}

/** One workspace's reorders; `flush` is the teardown (leaving the workspace, unmounting). */
export class ReorderScheduler implements ReorderController {
  private pending = new Map<number, PendingReorder>();
  private sending = new Map<number, number>();
  private saving = new Set<number>();

  constructor(private readonly ports: ReorderPorts) {}

  reorderRequests(folderId: unknown, order: unknown[]): void {
    if (!isValidOrder(order)) return;
    const folder = Number(folderId);
    const ids = order.map(Number);
    const waiting = this.pending.get(folder);
    let snapshot: number[];
    if (waiting) {
      clearTimeout(waiting.timer);
      snapshot = waiting.snapshot;
    } else {
      const previous = this.ports.apply(folder, ids);
      if (!previous) return;
      snapshot = previous;
    }
    this.markSaving(folder, true);
    const timer = setTimeout(() => void this.sendNow(folder), REORDER_DEBOUNCE_MS);
    this.pending.set(folder, { timer, snapshot, order: ids });
    if (waiting) this.ports.apply(folder, ids);
  }

  /**
   * Live sync calls this when a request was created in the folder. The waiting order is
   * kept rather than rolled back: the new request is already in the cache after it and
   * goes out with the save.
   */
  cancelPending(folderId: number): void {
    void folderId;
  }

  shouldSkipBroadcast(folderId: number): boolean {
    return this.saving.has(Number(folderId));
  }

  isSavingFolder(folderId: unknown): boolean {
    return this.saving.has(Number(folderId));
  }

  /** Sends every waiting reorder at once instead of dropping it while the cache shows it. */
  flush(): void {
    for (const folder of [...this.pending.keys()]) void this.sendNow(folder);
  }

  private async sendNow(folder: number): Promise<void> {
    const entry = this.pending.get(folder);
    if (!entry) return;
    clearTimeout(entry.timer);
    this.pending.delete(folder);
    this.sending.set(folder, (this.sending.get(folder) ?? 0) + 1);
    try {
      await this.ports.send(folder, orderToSend(entry.order, this.ports.currentOrder(folder)));
    } catch (failure) {
      this.ports.apply(folder, entry.snapshot);
      this.ports.onFailure(failure);
    } finally {
      const left = (this.sending.get(folder) ?? 1) - 1;
      if (left > 0) this.sending.set(folder, left);
      else this.sending.delete(folder);
      if (!this.pending.has(folder) && left <= 0) this.markSaving(folder, false);
    }
  }

  private markSaving(folder: number, on: boolean): void {
    if (this.saving.has(folder) === on) return;
    if (on) this.saving.add(folder);
    else this.saving.delete(folder);
    this.ports.onSavingChange(new Set(this.saving));
  }
}
