// Where the response panel stands, how a change is announced, and its size rule.

export type ResponsePlacement = "bottom" | "right";
export type SplitDirection = "vertical" | "horizontal";

export type ResponsePanelConfig = {
  direction: SplitDirection;
  defaultSize: number;
  minSize: number;
  maxSize: number;
  storageKey: string;
};

export const PLACEMENT_KEY = "kobu-pm-response-placement";
export const LEGACY_LAYOUT_KEY = "kobu-pm-workspace-layout";
export const responseLayoutChangeEvent = "kobu-response-layout-change";

const configs: Record<ResponsePlacement, ResponsePanelConfig> = {
  bottom: { direction: "vertical", defaultSize: 320, minSize: 140, maxSize: 720, storageKey: "kobu-pm-response-height" },
  right: { direction: "horizontal", defaultSize: 440, minSize: 380, maxSize: 900, storageKey: "kobu-pm-response-width" },
};

const stored: Record<string, ResponsePlacement> = { bottom: "bottom", right: "right", top: "bottom", left: "right", stacked: "bottom", split: "right" };
const legacy: Record<string, ResponsePlacement> = { stacked: "bottom", split: "right" };

export function readResponsePlacement(): ResponsePlacement {
  try {
    const value = window.localStorage.getItem(PLACEMENT_KEY);
    if (value !== null && Object.hasOwn(stored, value)) return stored[value];
    const old = window.localStorage.getItem(LEGACY_LAYOUT_KEY);
    if (old !== null && Object.hasOwn(legacy, old)) return legacy[old];
  } catch {
    // unreadable storage: the default
  }
  return "bottom";
}

export function isSidePlacement(placement: string | null | undefined): boolean {
  return placement === "right" || placement === "left";
}

export function saveResponsePlacement(placement: string): void {
  try {
    window.localStorage.setItem(PLACEMENT_KEY, isSidePlacement(placement) ? "right" : "bottom");
  } catch {
    // a lost preference only
  }
}

export function broadcastResponsePlacement(placement: ResponsePlacement): void {
  if (typeof window === "undefined") return;
  window.dispatchEvent(new CustomEvent(responseLayoutChangeEvent, { detail: { placement } }));
}

/** The placement an event announces, when it names one. */
export function placementOfEvent(event: Event): ResponsePlacement | null {
  const placement = (event as CustomEvent<{ placement?: unknown } | null>).detail?.placement;
  return placement === "bottom" || placement === "right" ? placement : null;
}

export function responsePanelConfig(placement: ResponsePlacement): ResponsePanelConfig {
  return configs[isSidePlacement(placement) ? "right" : "bottom"];
}

export function clampSize(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

/** The stored size held within bounds; the default (unclamped) when none can be read. */
export function readStoredSize(storageKey: string, defaultSize: number, minSize: number, maxSize: number): number {
  try {
    const text = window.localStorage.getItem(storageKey);
    if (text === null || text.trim() === "") return defaultSize;
    const value = Number(text);
    return Number.isFinite(value) ? clampSize(value, minSize, maxSize) : defaultSize;
  } catch {
    return defaultSize;
  }
}

export function writeStoredSize(storageKey: string, size: number): void {
  try {
    window.localStorage.setItem(storageKey, String(size));
  } catch {
    // a lost preference only
  }
}
