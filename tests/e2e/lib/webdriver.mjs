// A small W3C WebDriver client over fetch, for WebKitWebDriver driving our executable.
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { freePort } from "./free_port.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class WebDriverError extends Error {
  constructor(status, value) {
    super(`${status} ${value?.error ?? ""}: ${value?.message ?? JSON.stringify(value)}`);
    this.status = status;
    this.value = value;
  }
}

// Starts WebKitWebDriver on a free loopback port; resolves once it answers /status.
// `wrapper` is a command line the driver runs under (e.g. a keyring wrapper); with
// `detached` it leads its own process group.
export async function startDriver({
  driver = "WebKitWebDriver",
  env = process.env,
  cwd,
  wrapper = [],
  detached = false,
  attempts = 100,
} = {}) {
  const port = await freePort();
  const [command, ...args] = [...wrapper, driver, `--port=${port}`, "--host=127.0.0.1"];
  const child = spawn(command, args, {
    env,
    cwd,
    stdio: ["ignore", "pipe", "pipe"],
    detached,
  });
  let output = "";
  child.stdout.on("data", (d) => (output += d));
  child.stderr.on("data", (d) => (output += d));
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < attempts; i++) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended: ${output}`);
    try {
      const r = await fetch(`${base}/status`);
      if (r.ok) return { base, child, output: () => output };
    } catch {
      // not listening yet
    }
    await sleep(100);
  }
  child.kill();
  throw new Error(`WebKitWebDriver did not start: ${output}`);
}

async function request(base, method, path, body, timeoutMs = 30000) {
  const r = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const text = await r.text();
  const json = text ? JSON.parse(text) : {};
  if (!r.ok) throw new WebDriverError(r.status, json.value);
  return json.value;
}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  static async create(base, binary, args = ["--automation"]) {
    // Without automation support the binary never answers: give up on our own.
    const value = await request(
      base,
      "POST",
      "/session",
      {
        capabilities: {
          alwaysMatch: { "webkitgtk:browserOptions": { binary, args } },
        },
      },
      20000,
    );
    return new Session(base, value.sessionId);
  }

  cmd(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  url() {
    return this.cmd("GET", "/url");
  }
  navigate(url) {
    return this.cmd("POST", "/url", { url });
  }
  title() {
    return this.cmd("GET", "/title");
  }
  windowRect() {
    return this.cmd("GET", "/window/rect");
  }
  setWindowRect(rect) {
    return this.cmd("POST", "/window/rect", rect);
  }
  execute(script, args = []) {
    return this.cmd("POST", "/execute/sync", { script, args });
  }
  executeAsync(script, args = []) {
    return this.cmd("POST", "/execute/async", { script, args });
  }
  // The element id of the first match of a CSS selector; fails when there is none.
  async findElement(css) {
    const found = await this.cmd("POST", "/element", { using: "css selector", value: css });
    return Object.values(found)[0];
  }
  closeWindow() {
    return this.cmd("DELETE", "/window");
  }
  delete() {
    return request(this.base, "DELETE", `/session/${this.id}`);
  }
}

// The pids of `pid`'s direct children.
export function childPids(pid) {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8")
      .trim()
      .split(/\s+/)
      .filter(Boolean)
      .map(Number);
  } catch {
    return [];
  }
}

export function processAlive(pid) {
  try {
    process.kill(pid, 0);
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return !/^\d+ \(.*\) Z/.test(stat);
  } catch {
    return false;
  }
}

export async function waitFor(predicate, timeoutMs = 10000, stepMs = 100) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const v = await predicate();
    if (v) return v;
    await sleep(stepMs);
  }
  return predicate();
}

// Like waitFor, but a time-out is an error naming what was awaited and the last answer.
export async function until(what, predicate, timeoutMs = 15000) {
  let last;
  const value = await waitFor(async () => (last = await predicate()), timeoutMs);
  if (!value) throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
  return value;
}

// The element id of the first match of a locator once there is one.
export function untilElement(session, using, value, timeoutMs) {
  return until(
    `the element ${value}`,
    async () => {
      try {
        return Object.values(await session.cmd("POST", "/element", { using, value }))[0];
      } catch {
        return null;
      }
    },
    timeoutMs,
  );
}

export { sleep };
