// A small JSON reader and writer that keeps number and string tokens exactly as written,
// so re-printing a body never changes the digits of a large number.

export type JsonNode =
  | { kind: "null" }
  | { kind: "bool"; value: boolean }
  | { kind: "number"; raw: string }
  | { kind: "string"; raw: string; value: string }
  | { kind: "array"; items: JsonNode[] }
  | { kind: "object"; members: JsonMember[] };

export interface JsonMember {
  rawKey: string;
  key: string;
  value: JsonNode;
}

const numberToken = /-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?/y;
// The next character that ends a run of plain string content, and one valid escape.
const stringStop = /["\\\u0000-\u001f]/g;
const stringEscape = /\\(?:["\\/bfnrt]|u[0-9a-fA-F]{4})/y;
const spaceRun = /[ \t\n\r]*/y;

/** Reads strict JSON (RFC 8259); throws SyntaxError on anything else. */
export function parseJsonNode(text: string): JsonNode {
  let pos = 0;

  const fail = (what: string): never => {
    throw new SyntaxError(`${what} at position ${pos}`);
  };
  const skipSpace = () => {
    spaceRun.lastIndex = pos;
    spaceRun.test(text);
    pos = spaceRun.lastIndex;
  };

  // A scan from one special character to the next: a single regular expression over the
  // whole literal backtracks exponentially on an unclosed string or a raw line break.
  const readString = (): { raw: string; value: string } => {
    const start = pos;
    let at = pos + 1;
    let escaped = false;
    for (;;) {
      stringStop.lastIndex = at;
      const m = stringStop.exec(text);
      if (!m) return fail("Unterminated string");
      at = m.index;
      if (text[at] === '"') break;
      if (text[at] !== "\\") return fail("Control character in string");
      stringEscape.lastIndex = at;
      if (!stringEscape.test(text)) return fail("Invalid escape");
      at = stringEscape.lastIndex;
      escaped = true;
    }
    const raw = text.slice(start, at + 1);
    pos = at + 1;
    return { raw, value: escaped ? (JSON.parse(raw) as string) : raw.slice(1, -1) };
  };

  const readValue = (): JsonNode => {
    skipSpace();
    const ch = text[pos];
    if (ch === "{") {
      pos++;
      const members: JsonMember[] = [];
      const index = new Map<string, number>();
      skipSpace();
      if (text[pos] === "}") {
        pos++;
        return { kind: "object", members };
      }
      for (;;) {
        skipSpace();
        if (text[pos] !== '"') fail("Expected member name");
        const name = readString();
        skipSpace();
        if (text[pos] !== ":") fail("Expected ':'");
        pos++;
        const value = readValue();
        // Like the platform reader: a repeated name keeps its first place and its last value.
        const seen = index.get(name.value);
        if (seen === undefined) {
          index.set(name.value, members.length);
          members.push({ rawKey: name.raw, key: name.value, value });
        } else {
          members[seen] = { ...members[seen], value };
        }
        skipSpace();
        if (text[pos] === ",") {
          pos++;
          continue;
        }
        if (text[pos] === "}") {
          pos++;
          return { kind: "object", members };
        }
        fail("Expected ',' or '}'");
      }
    }
    if (ch === "[") {
      pos++;
      const items: JsonNode[] = [];
      skipSpace();
      if (text[pos] === "]") {
        pos++;
        return { kind: "array", items };
      }
      for (;;) {
        items.push(readValue());
        skipSpace();
        if (text[pos] === ",") {
          pos++;
          continue;
        }
        if (text[pos] === "]") {
          pos++;
          return { kind: "array", items };
        }
        fail("Expected ',' or ']'");
      }
    }
    if (ch === '"') {
      const s = readString();
      return { kind: "string", raw: s.raw, value: s.value };
    }
    if (text.startsWith("true", pos)) {
      pos += 4;
      return { kind: "bool", value: true };
    }
    if (text.startsWith("false", pos)) {
      pos += 5;
      return { kind: "bool", value: false };
    }
    if (text.startsWith("null", pos)) {
      pos += 4;
      return { kind: "null" };
    }
    numberToken.lastIndex = pos;
    const m = numberToken.exec(text);
    if (m) {
      pos += m[0].length;
      return { kind: "number", raw: m[0] };
    }
    return fail("Unexpected token");
  };

  const node = readValue();
  skipSpace();
  if (pos < text.length) fail("Unexpected data after JSON");
  return node;
}

/** The JSON text of a node: compact, or indented by two spaces per level like JSON.stringify. */
export function writeJsonNode(node: JsonNode, pretty: boolean, depth = 0): string {
  switch (node.kind) {
    case "null":
      return "null";
    case "bool":
      return node.value ? "true" : "false";
    case "number":
    case "string":
      return node.raw;
    case "array": {
      if (node.items.length === 0) return "[]";
      const parts = node.items.map((item) => writeJsonNode(item, pretty, depth + 1));
      if (!pretty) return "[" + parts.join(",") + "]";
      const inner = "  ".repeat(depth + 1);
      return "[\n" + inner + parts.join(",\n" + inner) + "\n" + "  ".repeat(depth) + "]";
    }
    case "object": {
      if (node.members.length === 0) return "{}";
      const sep = pretty ? ": " : ":";
      const parts = node.members.map((m) => m.rawKey + sep + writeJsonNode(m.value, pretty, depth + 1));
      if (!pretty) return "{" + parts.join(",") + "}";
      const inner = "  ".repeat(depth + 1);
      return "{\n" + inner + parts.join(",\n" + inner) + "\n" + "  ".repeat(depth) + "}";
    }
  }
}

/** The plain value of a node (numbers become double-precision values). */
export function nodeToValue(node: JsonNode): unknown {
  switch (node.kind) {
    case "null":
      return null;
    case "bool":
      return node.value;
    case "number":
      return Number(node.raw);
    case "string":
      return node.value;
    case "array":
      return node.items.map(nodeToValue);
    case "object": {
      const out: Record<string, unknown> = {};
      for (const m of node.members) {
        // defineProperty keeps a member named "__proto__" an ordinary member.
        Object.defineProperty(out, m.key, {
          value: nodeToValue(m.value),
          enumerable: true,
          writable: true,
          configurable: true,
        });
      }
      return out;
    }
  }
}

/** The node of an already parsed value; null when it cannot be written as JSON. */
export function valueToNode(value: unknown): JsonNode | null {
  try {
    const text = JSON.stringify(value);
    return typeof text === "string" ? parseJsonNode(text) : null;
  } catch {
    return null;
  }
}

export function textNode(value: string): JsonNode {
  return { kind: "string", raw: JSON.stringify(value), value };
}

export function memberOf(node: JsonNode | null | undefined, name: string): JsonNode | undefined {
  if (!node || node.kind !== "object") return undefined;
  return node.members.find((m) => m.key === name)?.value;
}
