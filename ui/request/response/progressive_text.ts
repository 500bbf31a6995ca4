// Splits a very large text into the slices the code editor takes one at a time: the
// first one big enough for the first screens, each cut after a line break.

export const FIRST_SLICE_UNITS = 256 * 1024;
export const NEXT_SLICE_UNITS = 256 * 1024;

/** The end of a slice that starts at `from` and spans about `size` units. */
export function sliceEnd(text: string, from: number, size: number): number {
  const target = from + size;
  if (target >= text.length) return text.length;
  const newline = text.indexOf("\n", target);
  return newline < 0 ? text.length : newline + 1;
}

/** The slice boundaries of a text: [0, a), [a, b), ... up to its length. */
export function sliceBounds(text: string, first = FIRST_SLICE_UNITS, next = NEXT_SLICE_UNITS): number[] {
  const bounds = [sliceEnd(text, 0, first)];
  while (bounds[bounds.length - 1] < text.length) bounds.push(sliceEnd(text, bounds[bounds.length - 1], next));
  return bounds;
}
