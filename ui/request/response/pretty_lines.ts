// The pretty form of a very large JSON body without the pretty text itself: one pass
// checks the body and notes where every CHECKPOINT-th line starts in it; a line is then
// printed from the body when it is drawn. The layout is the one-pass printer's
// (fast_pretty_json.ts), and rows split long lines as text_rows.ts does.

import { indent, skipFrom, stringEnd } from "./json_scan";
import { GrowingArray, ROW_UNITS } from "./text_rows";

export const CHECKPOINT_LINES = 64;

/** Rows of a text too large to keep whole, drawn one at a time. */
export type RowSource = {
  readonly rowCount: number;
  row(index: number): string;
};

export type PrettyLines = RowSource & {
  /** The body it was made from. */
  readonly text: string;
  readonly lineCount: number;
  /** Units of the whole pretty text (its lines joined by "\n"). */
  readonly length: number;
  /** The first `units` units of the pretty text. */
  prefix(units: number): string;
};

function isDigit(code: number): boolean {
  return code >= 0x30 && code <= 0x39;
}

function digitsEnd(text: string, i: number): number {
  while (isDigit(text.charCodeAt(i))) i++;
  return i;
}

// The longest number at `i` by -?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?, or -1; read
// without a match object, as the index pass meets millions of them.
function numberEnd(text: string, i: number): number {
  if (text.charCodeAt(i) === 0x2d) i++;
  const first = text.charCodeAt(i);
  if (!isDigit(first)) return -1;
  i = first === 0x30 ? i + 1 : digitsEnd(text, i + 1);
  if (text.charCodeAt(i) === 0x2e && isDigit(text.charCodeAt(i + 1))) i = digitsEnd(text, i + 2);
  const e = text.charCodeAt(i);
  if (e === 0x65 || e === 0x45) {
    const sign = text.charCodeAt(i + 1);
    const at = sign === 0x2b || sign === 0x2d ? i + 2 : i + 1;
    if (isDigit(text.charCodeAt(at))) i = digitsEnd(text, at + 1);
  }
  return i;
}

/** The end of the scalar (string, literal or number) at `i`, or -1 when there is none. */
function scalarEnd(text: string, i: number): number {
  const c = text.charCodeAt(i);
  if (c === 0x22) return stringEnd(text, i);
  if (c === 0x74) return text.startsWith("true", i) ? i + 4 : -1;
  if (c === 0x66) return text.startsWith("false", i) ? i + 5 : -1;
  if (c === 0x6e) return text.startsWith("null", i) ? i + 4 : -1;
  return numberEnd(text, i);
}

type Printed = { line: string; next: number; depth: number };

/** One line printed from a checked body: the line that starts at `at` with `depth` containers open. */
function printLine(text: string, at: number, depth: number): Printed {
  let i = skipFrom(text, at);
  let c = text.charCodeAt(i);
  const withComma = (line: string, next: number, nextDepth: number): Printed => {
    const j = skipFrom(text, next);
    return text.charCodeAt(j) === 0x2c ? { line: line + ",", next: j + 1, depth: nextDepth } : { line, next: j, depth: nextDepth };
  };
  if (c === 0x7d || c === 0x5d) return withComma(indent(depth - 1) + text[i], i + 1, depth - 1);
  let line = indent(depth);
  if (c === 0x22) {
    const end = stringEnd(text, i);
    const after = skipFrom(text, end);
    if (text.charCodeAt(after) !== 0x3a) return withComma(line + text.slice(i, end), end, depth);
    line += text.slice(i, end) + ": ";
    i = skipFrom(text, after + 1);
    c = text.charCodeAt(i);
  }
  if (c === 0x7b || c === 0x5b) {
    const inner = skipFrom(text, i + 1);
    if (text.charCodeAt(inner) === c + 2) return withComma(line + (c === 0x7b ? "{}" : "[]"), inner + 1, depth);
    return { line: line + text[i], next: inner, depth: depth + 1 };
  }
  const end = scalarEnd(text, i);
  return withComma(line + text.slice(i, end), end, depth);
}

function rowsOf(length: number, rowUnits: number): number {
  return Math.max(1, Math.ceil(length / rowUnits));
}

type Index = {
  text: string;
  lines: number;
  rows: number;
  length: number;
  starts: Uint32Array;
  depths: Uint32Array;
  firstRows: Uint32Array;
  every: number;
  rowUnits: number;
};

function linesOf(index: Index): PrettyLines {
  const { text, starts, depths, firstRows, every, rowUnits } = index;
  // The last line printed, so the rows of one screen cost one walk from a checkpoint.
  let cursor: { line: number; firstRow: number; printed: Printed; at: number; depth: number } | null = null;

  const startAt = (checkpoint: number) => {
    const at = starts[checkpoint];
    const depth = depths[checkpoint];
    return { line: checkpoint * every, firstRow: firstRows[checkpoint], printed: printLine(text, at, depth), at, depth };
  };
  const advance = (c: NonNullable<typeof cursor>) => {
    const { next, depth, line } = c.printed;
    return { line: c.line + 1, firstRow: c.firstRow + rowsOf(line.length, rowUnits), printed: printLine(text, next, depth), at: next, depth };
  };
  // The checkpoint whose block holds the row.
  const checkpointOfRow = (row: number) => {
    let low = 0;
    let high = firstRows.length - 1;
    while (low < high) {
      const mid = (low + high + 1) >> 1;
      if (firstRows[mid] <= row) low = mid;
      else high = mid - 1;
    }
    return low;
  };
  const lineHolding = (row: number) => {
    const checkpoint = checkpointOfRow(row);
    let c = cursor && cursor.firstRow <= row && cursor.line >= checkpoint * every ? cursor : startAt(checkpoint);
    while (row >= c.firstRow + rowsOf(c.printed.line.length, rowUnits)) c = advance(c);
    cursor = c;
    return c;
  };

  return {
    text,
    lineCount: index.lines,
    rowCount: index.rows,
    length: index.length,
    row(rowIndex: number): string {
      if (rowIndex < 0 || rowIndex >= index.rows) return "";
      const c = lineHolding(rowIndex);
      const from = (rowIndex - c.firstRow) * rowUnits;
      return c.printed.line.slice(from, from + rowUnits);
    },
    prefix(units: number): string {
      const parts: string[] = [];
      let size = 0;
      let c = startAt(0);
      for (let n = 0; size < units && n < index.lines; n++) {
        if (n > 0) {
          parts.push("\n");
          size++;
          c = advance(c);
        }
        parts.push(c.printed.line);
        size += c.printed.line.length;
      }
      return parts.join("").slice(0, units);
    },
  };
}

export type PrettyIndexer = {
  /** Reads about `units` more units of the body: "more" until it is done, then the lines or null when it is no JSON. */
  step(units: number): "more" | PrettyLines | null;
};

/**
 * Checks a body as strict JSON and indexes its pretty lines, a part per step. Null for
 * what the one-pass printer refuses (also a bare null).
 */
export function prettyIndexer(text: string, every = CHECKPOINT_LINES, rowUnits = ROW_UNITS): PrettyIndexer {
  const n = text.length;
  const starts = new GrowingArray();
  const depths = new GrowingArray();
  const firstRows = new GrowingArray();
  const stack: number[] = [];
  let i = skipFrom(text, 0);
  let lines = 0;
  let rows = 0;
  let lineLength = 0;
  let total = 0;
  let expectValue = true;
  let started = false;
  let result: PrettyLines | null | undefined;

  // A new line starts at `at` in the body.
  const newLine = (at: number) => {
    if (lines > 0) {
      rows += rowsOf(lineLength, rowUnits);
      total += lineLength + 1;
    }
    if (lines % every === 0) {
      starts.push(at);
      depths.push(stack.length);
      firstRows.push(rows);
    }
    lines++;
    lineLength = indent(stack.length).length;
  };
  // Reads a key and its colon; false when there is none.
  const readKey = (): boolean => {
    i = skipFrom(text, i);
    if (text.charCodeAt(i) !== 0x22) return false;
    const end = stringEnd(text, i);
    if (end < 0) return false;
    lineLength += end - i + 2;
    i = skipFrom(text, end);
    if (text.charCodeAt(i) !== 0x3a) return false;
    i++;
    return true;
  };
  // 1: a container was opened; 0: a whole value was read; -1: not JSON.
  const readValue = (): number => {
    const c = text.charCodeAt(i);
    if (c === 0x7b || c === 0x5b) {
      i = skipFrom(text, i + 1);
      if (text.charCodeAt(i) === c + 2) {
        i++;
        lineLength += 2;
        return 0;
      }
      lineLength += 1;
      stack.push(c);
      newLine(i);
      if (c === 0x7b && !readKey()) return -1;
      return 1;
    }
    const end = scalarEnd(text, i);
    if (end < 0) return -1;
    lineLength += end - i;
    i = end;
    return 0;
  };

  const finish = (ok: boolean): PrettyLines | null => {
    if (!ok) return (result = null);
    rows += rowsOf(lineLength, rowUnits);
    total += lineLength;
    return (result = linesOf({
      text,
      lines,
      rows,
      length: total,
      starts: starts.done(),
      depths: depths.done(),
      firstRows: firstRows.done(),
      every,
      rowUnits,
    }));
  };

  return {
    step(units: number) {
      if (result !== undefined) return result;
      if (!started) {
        started = true;
        if (i >= n || text.startsWith("null", i)) return finish(false);
        newLine(i);
      }
      const stopAt = i + units;
      for (;;) {
        if (i >= stopAt) return "more";
        i = skipFrom(text, i);
        if (expectValue) {
          if (i >= n) return finish(false);
          const r = readValue();
          if (r < 0) return finish(false);
          expectValue = r === 1;
          continue;
        }
        if (stack.length === 0) return finish(i === n);
        const c = text.charCodeAt(i);
        const open = stack[stack.length - 1];
        if (c === 0x2c) {
          i++;
          lineLength += 1;
          newLine(skipFrom(text, i));
          if (open === 0x7b && !readKey()) return finish(false);
          expectValue = true;
          continue;
        }
        if (c === open + 2) {
          // The line starts inside the container; its bracket stands one level out.
          newLine(i);
          stack.pop();
          lineLength = indent(stack.length).length + 1;
          i++;
          continue;
        }
        return finish(false);
      }
    },
  };
}

/** The whole index at once (for tests and small texts). */
export function prettyLinesSync(text: string, every = CHECKPOINT_LINES, rowUnits = ROW_UNITS): PrettyLines | null {
  const indexer = prettyIndexer(text, every, rowUnits);
  for (;;) {
    const r = indexer.step(Infinity);
    if (r !== "more") return r;
  }
}
