// Pretty-printing of strict JSON in one pass without building a tree, for bodies too
// large for the token tree: the same layout as the token tree's writer (two spaces,
// ": " after a key, empty containers as {} and []), raw numbers and strings kept.

import { indent, skipFrom, stringEnd } from "./json_scan";

const numberPattern = /-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?/y;

/** The pretty form of a strict JSON text, or null when it is not one (or is a bare null). */
export function fastPrettyJson(text: string): string | null {
  const n = text.length;
  // Pieces are joined into chunks as they come, so a large body never holds millions
  // of small strings at once.
  const chunks: string[] = [];
  const pieces: string[] = [];
  const out = {
    push(...more: string[]) {
      pieces.push(...more);
      if (pieces.length >= 8192) {
        chunks.push(pieces.join(""));
        pieces.length = 0;
      }
    },
  };
  const stack: number[] = []; // 0x7b for an object, 0x5b for an array
  let i = 0;
  const skip = () => {
    i = skipFrom(text, i);
  };
  const readString = (): boolean => {
    const end = stringEnd(text, i);
    if (end < 0) return false;
    out.push(text.slice(i, end));
    i = end;
    return true;
  };
  // 1: a container was opened and a value must follow; 0: a whole value was read; -1: not JSON.
  const readValue = (): number => {
    const c = text.charCodeAt(i);
    if (c === 0x22) return readString() ? 0 : -1;
    if (c === 0x7b || c === 0x5b) {
      i++;
      skip();
      if (text.charCodeAt(i) === c + 2) {
        i++;
        out.push(c === 0x7b ? "{}" : "[]");
        return 0;
      }
      stack.push(c);
      out.push(c === 0x7b ? "{\n" : "[\n", indent(stack.length));
      if (c === 0x7b && !readKey()) return -1;
      return 1;
    }
    for (const word of ["true", "false", "null"]) {
      if (text.startsWith(word, i)) {
        i += word.length;
        out.push(word);
        return 0;
      }
    }
    numberPattern.lastIndex = i;
    const m = numberPattern.exec(text);
    if (!m) return -1;
    i += m[0].length;
    out.push(m[0]);
    return 0;
  };
  const readKey = (): boolean => {
    skip();
    if (text.charCodeAt(i) !== 0x22 || !readString()) return false;
    skip();
    if (text.charCodeAt(i) !== 0x3a) return false;
    i++;
    out.push(": ");
    return true;
  };

  skip();
  if (i >= n) return null;
  if (text.startsWith("null", i)) {
    i += 4;
    skip();
    return null;
  }
  let expectValue = true;
  for (;;) {
    skip();
    if (expectValue) {
      const r = readValue();
      if (r < 0) return null;
      expectValue = r === 1;
      continue;
    }
    if (stack.length === 0) break;
    const c = text.charCodeAt(i);
    const open = stack[stack.length - 1];
    if (c === 0x2c) {
      i++;
      out.push(",\n", indent(stack.length));
      if (open === 0x7b && !readKey()) return null;
      expectValue = true;
      continue;
    }
    if (c === open + 2) {
      i++;
      stack.pop();
      out.push("\n", indent(stack.length), open === 0x7b ? "}" : "]");
      continue;
    }
    return null;
  }
  if (i !== n) return null;
  chunks.push(pieces.join(""));
  return chunks.join("");
}
