// Brings up what the browser end-to-end tests drive: the cloud-service stand-in on a
// free loopback port, the front end built against it and served by `vite preview`,
// and Debian's Chromium through playwright-core (never a downloaded browser).

import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";
import { after, before, beforeEach } from "node:test";
import { startStandin } from "../../standin/server.mjs";
import { freePort } from "./free_port.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..");
const uiDir = join(root, "ui");
const requireFromUi = createRequire(join(uiDir, "package.json"));

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {
      // try the next name
    }
  }
  throw new Error("chromium is not installed (apt-get install chromium)");
}

/** Debian's Chromium, headless, through playwright-core. */
export function launchChromium() {
  const { chromium } = requireFromUi("playwright-core");
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
    ],
  });
}

/** Builds the front end in mode "test" against the given stand-in. */
export function buildUi(standin, outDir) {
  const env = {
    ...process.env,
    VITE_SERVICE_API_BASE_URL: standin.apiBaseUrl,
    VITE_LIVE_SYNC_HOST: "127.0.0.1",
    VITE_LIVE_SYNC_PORT: String(standin.port),
    VITE_CHANNEL_AUTH_URL: `${standin.apiBaseUrl}/broadcasting/auth`,
    VITE_ERROR_REPORTING_DSN: "",
  };
  // Each run builds into a folder of its own, so another run's lock on the project is no
  // reason to stop (--bypass-lock, here and for the preview).
  execFileSync("npx", ["vite", "build", "--mode", "test", "--outDir", outDir, "--emptyOutDir", "--logLevel", "error", "--bypass-lock"], {
    cwd: uiDir,
    env,
    stdio: ["ignore", "ignore", "inherit"],
  });
}

async function startPreview(outDir) {
  const port = await freePort();
  const child = spawn(
    "npx",
    ["vite", "preview", "--host", "127.0.0.1", "--port", String(port), "--strictPort", "--outDir", outDir, "--bypass-lock"],
    { cwd: uiDir, stdio: ["ignore", "pipe", "pipe"], detached: true },
  );
  let output = "";
  child.stdout.on("data", (d) => (output += d));
  child.stderr.on("data", (d) => (output += d));
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 150; i++) {
    if (child.exitCode !== null) throw new Error(`vite preview ended: ${output}`);
    try {
      if ((await fetch(url)).ok) return { url, stop: () => killGroup(child) };
    } catch {
      // not up yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  killGroup(child);
  throw new Error(`vite preview did not start: ${output}`);
}

function killGroup(child) {
  try {
    process.kill(-child.pid, "SIGTERM");
  } catch {
    // already gone
  }
}

export async function startBrowserStack() {
  const logLines = [];
  const standin = await startStandin({ port: 0, log: (line) => logLines.push(line) });
  const outDir = mkdtempSync(join(tmpdir(), "kobu-ui-"));
  let preview;
  let browser;
  try {
    buildUi(standin, outDir);
    preview = await startPreview(outDir);
    browser = await launchChromium();
  } catch (failure) {
    preview?.stop();
    await standin.close();
    rmSync(outDir, { recursive: true, force: true });
    throw failure;
  }

  const control = async (method, path, body) => {
    const r = await fetch(`${standin.origin}/__test${path}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return r.json();
  };

  return {
    standin,
    browser,
    appUrl: preview.url,
    logLines,
    control,
    async stop() {
      await browser?.close();
      preview?.stop();
      await standin.close();
      rmSync(outDir, { recursive: true, force: true });
    },
  };
}

/**
 * The stack for the tests of one file: started before them and stopped after them; with
 * `resetEachTest` the stand-in forgets its data before each test. The object returned is
 * filled in once the stack runs.
 */
export function useBrowserStack({ resetEachTest = false } = {}) {
  const stack = {};
  before(async () => {
    Object.assign(stack, await startBrowserStack());
  });
  after(async () => {
    await stack.stop?.();
  });
  if (resetEachTest) {
    beforeEach(async () => {
      await stack.control("POST", "/reset");
    });
  }
  return stack;
}

/**
 * A 1400 by 900 page of the member whose session token is `token`, at the start page;
 * `problems` collects the page's uncaught errors. With `clock` the page runs on
 * playwright's fake clock from its first script.
 */
export async function openMemberPage(stack, token, { colorScheme, clock = false } = {}) {
  const context = await stack.browser.newContext({ viewport: { width: 1400, height: 900 }, ...(colorScheme ? { colorScheme } : {}) });
  await context.addInitScript(sessionInitScript(token));
  const page = await context.newPage();
  if (clock) await page.clock.install();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  await page.goto(`${stack.appUrl}/`);
  return { page, context, problems };
}

/** An init script that puts a member session where the browser build keeps it. */
export function sessionInitScript(token) {
  return `sessionStorage.setItem("kobu-credential:memberSession", ${JSON.stringify(JSON.stringify({ member_token: token }))});`;
}
