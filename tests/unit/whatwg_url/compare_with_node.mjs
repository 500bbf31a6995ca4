// Runs the same URL inputs through Node's URL (which follows the WHATWG URL
// Standard) and through our parser (the url_corpus_dump tool) and reports
// every difference: success versus failure, and href and each component.
//
// usage: node compare_with_node.mjs <url_corpus_dump> <corpus.json>
//
// corpus.json is an array of {input, base?, error?, href?, hostKind?,
// nodeDiffers?}: error is the message our parser must give (Node only says
// "Invalid URL"), href and hostKind what it must give on success,
// nodeDiffers the reason why Node 20 is not followed for that input (it is
// then not compared with Node, so it needs error or href).
// Besides the corpus, a fixed-seed generator strings tricky fragments
// together into a few thousand more inputs (URL_CORPUS_SEED and
// URL_CORPUS_COUNT change the seed and the number, to explore).
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";

const [dumpTool, corpusPath] = process.argv.slice(2);
if (!dumpTool || !corpusPath) {
  console.error("usage: node compare_with_node.mjs <url_corpus_dump> <corpus.json>");
  process.exit(2);
}

const corpus = JSON.parse(readFileSync(corpusPath, "utf8"));

// Deterministic, so a failure reproduces.
function prng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const schemes = ["http:", "https:", "HTTP:", "ws:", "wss:", "ftp:", "file:", "foo:", "socks5:", "sc:", "web+x:", ""];
const pieces = [
  "/", "//", "\\", "\\\\", "a", "B", "ex", "example.com", ".", "..", "%2e", "%2E.", "?", "#", "@", ":", "::",
  "[", "]", "[::1]", "[1:2::3]", "[::ffff:1.2.3.4]", "1", "0", "08", "0x7f", "0X1", "255", "256", "4294967295",
  "127.1", "1.2.3.4", "80", "443", "65535", "65536", " ", "\t", "\n", "\u0000", "\u001f", "%", "%41", "%zz",
  "%00", "%20", "\"", "'", "<", ">", "`", "{", "}", "^", "|", "~", "!", "$", "&", "+", ",", ";", "=", "C:", "c|",
  // No bare "xn--": the Punycode labels it forms ("xn--xn--") fail UTS #46
  // validation in ICU but not in Node 20 (see the corpus).
  "\u00fc", "\u00df", "\u00e9", "\u4e2d", "\ud83d\ude00", "xn--mnchen-3ya", "user", "pa ss", "a..b",
];

function generated(count) {
  const rand = prng(Number(process.env.URL_CORPUS_SEED ?? 20261229));
  const pick = (list) => list[Math.floor(rand() * list.length)];
  // No base with an opaque path: Node 20 resolves some inputs against one
  // that the standard refuses (see the corpus).
  const bases = [undefined, "http://example.org/a/b?c#d", "file:///C:/dir/file", "foo://h/p/q"];
  const out = [];
  for (let i = 0; i < count; i++) {
    let input = pick(schemes);
    const n = 1 + Math.floor(rand() * 8);
    for (let k = 0; k < n; k++) input += pick(pieces);
    out.push({ input, base: rand() < 0.3 ? pick(bases) : undefined, generated: true });
  }
  return out;
}

const cases = corpus.concat(generated(Number(process.env.URL_CORPUS_COUNT ?? 4000)));

const hex = (s) => (s === "" ? "-" : Buffer.from(s, "utf8").toString("hex"));
const stdin = cases.map((c) => (c.base === undefined ? hex(c.input) : `${hex(c.input)} ${hex(c.base)}`)).join("\n") + "\n";
const run = spawnSync(dumpTool, [], { input: stdin, encoding: "utf8", maxBuffer: 1 << 28 });
if (run.status !== 0) {
  console.error(`${dumpTool} failed: status ${run.status} ${run.signal ?? ""}\n${run.stderr}`);
  process.exit(1);
}
const ours = run.stdout.split("\n").filter((l) => l !== "").map((l) => JSON.parse(l));
if (ours.length !== cases.length) {
  console.error(`expected ${cases.length} result lines, got ${ours.length}`);
  process.exit(1);
}

function nodeParse(input, base) {
  try {
    return base === undefined ? new URL(input) : new URL(input, base);
  } catch {
    return null;
  }
}

const specialSchemes = new Set(["ftp", "file", "http", "https", "ws", "wss"]);

// A difference that comes from a known fault of Node 20's parser, for
// generated inputs: Node drops the empty segment that a final ".." leaves
// in a non-special URL's path (foo://h/.. is foo://h/ by the standard).
function nodeQuirk(mine, theirs) {
  return (
    mine.failure === undefined && theirs !== null && !specialSchemes.has(mine.scheme) &&
    mine.path === "/" && theirs.pathname === "" && mine.href.replace(/\/(?=[?#]|$)/, "") === theirs.href
  );
}

const failures = [];
cases.forEach((c, i) => {
  const mine = ours[i];
  const theirs = nodeParse(c.input, c.base);
  const label = `${JSON.stringify(c.input)}${c.base === undefined ? "" : ` against ${JSON.stringify(c.base)}`}`;
  const problems = [];
  if (c.generated && nodeQuirk(mine, theirs)) return;
  if (c.nodeDiffers !== undefined) {
    if (mine.baseFailure !== undefined) problems.push(`base did not parse: ${mine.baseFailure}`);
  } else if (mine.baseFailure !== undefined) {
    problems.push(`base did not parse: ${mine.baseFailure}`);
  } else if (theirs === null) {
    if (mine.failure === undefined) problems.push(`Node fails, ours gives ${mine.href}`);
  } else if (mine.failure !== undefined) {
    problems.push(`ours fails with "${mine.failure}", Node gives ${theirs.href}`);
  } else {
    const asSearch = (q) => (q === null || q === "" ? "" : `?${q}`);
    const asHash = (f) => (f === null || f === "" ? "" : `#${f}`);
    const pairs = [
      ["href", mine.href, theirs.href],
      ["protocol", `${mine.scheme}:`, theirs.protocol],
      ["username", mine.username, theirs.username],
      ["password", mine.password, theirs.password],
      ["hostname", mine.host ?? "", theirs.hostname],
      ["port", mine.port === null ? "" : String(mine.port), theirs.port],
      ["pathname", mine.path, theirs.pathname],
      ["search", asSearch(mine.query), theirs.search],
      ["hash", asHash(mine.fragment), theirs.hash],
    ];
    for (const [name, a, b] of pairs) if (a !== b) problems.push(`${name}: ours ${JSON.stringify(a)}, Node ${JSON.stringify(b)}`);
  }
  if (c.error !== undefined && mine.failure !== c.error)
    problems.push(`expected failure "${c.error}", ours gives ${JSON.stringify(mine.failure ?? mine.href)}`);
  if (c.href !== undefined && mine.href !== c.href)
    problems.push(`expected ${c.href}, ours gives ${JSON.stringify(mine.href ?? mine.failure)}`);
  if (c.nodeDiffers !== undefined && c.error === undefined && c.href === undefined)
    problems.push("a case that is not compared with Node needs error or href");
  if (c.hostKind !== undefined && mine.hostKind !== c.hostKind)
    problems.push(`expected host kind ${c.hostKind}, ours gives ${mine.hostKind}`);
  if (problems.length) failures.push(`${label}\n    ${problems.join("\n    ")}`);
});

if (failures.length) {
  console.error(failures.join("\n"));
  console.error(`\n${failures.length} of ${cases.length} cases differ`);
  process.exit(1);
}
console.log(`${cases.length} cases agree with Node ${process.version}`);
