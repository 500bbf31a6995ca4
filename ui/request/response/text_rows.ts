// Row starts of a text for the large-text view: a row begins at every line start and,
// within a long line, every ROW_UNITS units, so no row is too long to draw.

export const ROW_UNITS = 2000;

/** A list of unsigned 32-bit numbers that grows by doubling (a fraction of a plain array's size). */
export class GrowingArray {
  private data = new Uint32Array(1024);
  private size = 0;
  push(value: number): void {
    if (this.size === this.data.length) {
      const more = new Uint32Array(this.data.length * 2);
      more.set(this.data);
      this.data = more;
    }
    this.data[this.size++] = value;
  }
  done(): Uint32Array {
    return this.data.slice(0, this.size);
  }
}

export function textRowStarts(text: string, rowUnits = ROW_UNITS): Uint32Array {
  const starts = new GrowingArray();
  starts.push(0);
  let lineStart = 0;
  for (;;) {
    const newline = text.indexOf("\n", lineStart);
    const lineEnd = newline < 0 ? text.length : newline;
    for (let at = lineStart + rowUnits; at < lineEnd; at += rowUnits) starts.push(at);
    if (newline < 0) break;
    lineStart = newline + 1;
    starts.push(lineStart);
  }
  return starts.done();
}

/** The text of row `index`, without its line break. */
export function rowText(text: string, starts: Uint32Array, index: number): string {
  const from = starts[index];
  const to = index + 1 < starts.length ? starts[index + 1] : text.length;
  const row = text.slice(from, to);
  return row.endsWith("\n") ? row.slice(0, -1) : row;
}
