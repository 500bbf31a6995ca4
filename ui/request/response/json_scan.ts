// Reading JSON text in place, shared by the one-pass printer and the pretty-line index so
// both agree on the layout and on where a token ends.

export function isBlank(code: number): boolean {
  return code === 0x20 || code === 0x0a || code === 0x0d || code === 0x09;
}

/** The first place at or after `i` that is not blank. */
export function skipFrom(text: string, i: number): number {
  while (i < text.length && isBlank(text.charCodeAt(i))) i++;
  return i;
}

const indents: string[] = [""];
/** Two spaces a level, kept once per depth. */
export function indent(depth: number): string {
  while (indents.length <= depth) indents.push(indents[indents.length - 1] + "  ");
  return indents[depth];
}

/** The end of the string token that starts at `start`, or -1 when it is not closed. */
export function stringEnd(text: string, start: number): number {
  let i = start + 1;
  for (;;) {
    const q = text.indexOf('"', i);
    if (q < 0) return -1;
    let back = q - 1;
    while (back >= start && text.charCodeAt(back) === 0x5c) back--;
    i = q + 1;
    if ((q - 1 - back) % 2 === 0) return i;
  }
}
