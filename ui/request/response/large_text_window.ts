// Which rows the large-text view draws for a scroll position. Browsers cap an element's
// height, so past MAX_SPACER_PX the scroll range is mapped onto the rows proportionally.

export const ROW_PX = 19;
export const MAX_SPACER_PX = 8_000_000;

export type RowWindow = { spacerPx: number; first: number; count: number; topPx: number };

export function rowWindow(rows: number, scrollTop: number, viewportPx: number): RowWindow {
  const full = rows * ROW_PX;
  const spacerPx = Math.min(full, MAX_SPACER_PX);
  const maxScroll = Math.max(0, spacerPx - viewportPx);
  const top = Math.min(Math.max(0, scrollTop), maxScroll);
  const virtualTop = maxScroll > 0 && full > spacerPx ? (top / maxScroll) * (full - viewportPx) : top;
  const first = Math.min(Math.max(0, rows - 1), Math.floor(virtualTop / ROW_PX));
  const count = Math.min(rows - first, Math.ceil(viewportPx / ROW_PX) + 2);
  return { spacerPx, first, count, topPx: top - (virtualTop - first * ROW_PX) };
}
