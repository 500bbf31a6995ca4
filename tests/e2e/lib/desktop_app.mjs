// One desktop window of a mode "test" build ($KOBU_BIN, default build/host/kobu) under
// WebKitWebDriver, for the suites that drive its pages with real key presses and clicks
// (XTest, xdotool) and look at them in light and dark.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { clearMemberSession } from "./keyring.mjs";
import { WRITE_REPORT } from "./test_signals.mjs";
import { Session, childPids, processAlive, sleep, startDriver, until, waitFor } from "./webdriver.mjs";

const repo = path.resolve(import.meta.dirname, "../../..");
const KOBU_BIN = process.env.KOBU_BIN ?? path.join(repo, "build/host/kobu");
const PRESS_KEYS = path.join(path.dirname(path.dirname(KOBU_BIN)), "tests/unit/shell/kobu_press_keys");
const ARTIFACTS = path.join(repo, "tests/e2e/artifacts");

// One executable started by WebDriver through a script that keeps its exit code, with an
// xdg-open stand-in on PATH that only records what it was asked to open.
export async function launch() {
  clearMemberSession();
  const dir = mkdtempSync(path.join(tmpdir(), "kobu-guards-"));
  const bin = path.join(dir, "bin");
  mkdirSync(bin);
  const opened = path.join(dir, "opened.log");
  writeFileSync(path.join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$1" >> "${opened}"\n`);
  chmodSync(path.join(bin, "xdg-open"), 0o755);
  const codeFile = path.join(dir, "exit-code");
  const wrapper = path.join(dir, "run-kobu.sh");
  writeFileSync(wrapper, `#!/bin/sh\n"${KOBU_BIN}" "$@"\necho $? > "${codeFile}"\n`);
  chmodSync(wrapper, 0o755);
  const env = {
    ...process.env,
    PATH: `${bin}:${process.env.PATH}`,
    XDG_DATA_HOME: path.join(dir, "data"),
    KOBU_TEST_REPORT: path.join(dir, "report.json"),
  };
  const driver = await startDriver({ env, cwd: dir });
  let session;
  try {
    session = await Session.create(driver.base, wrapper);
  } catch (e) {
    driver.child.kill();
    throw new Error(`${e.message}\n${driver.output()}`);
  }
  const children = childPids(driver.child.pid);
  const pid = [...children, ...children.flatMap(childPids)].find(
    (p) => readFileSync(`/proc/${p}/comm`, "utf8").trim() === path.basename(KOBU_BIN).slice(0, 15),
  );
  try {
    assert.ok(pid, "the executable runs under the driver");
    await until("the sign-in screen with the test hooks", () =>
      session
        .execute("return !!window.__KOBU_TEST_HOOKS__ && document.body.innerText.includes('Sign in to your account')")
        .catch(() => false),
    );
  } catch (e) {
    // A window that never came up must not outlive the suite: it would keep the run waiting.
    await session.delete().catch(() => {});
    if (pid && processAlive(pid)) process.kill(pid, "SIGTERM");
    driver.child.kill();
    throw e;
  }
  return {
    dir,
    session,
    pid,
    opened: () => (existsSync(opened) ? readFileSync(opened, "utf8").split("\n").filter(Boolean) : []),
    exitCode: () => (existsSync(codeFile) ? readFileSync(codeFile, "utf8").trim() : null),
    async hasWindow() {
      const file = env.KOBU_TEST_REPORT;
      rmSync(file, { force: true });
      process.kill(pid, WRITE_REPORT);
      await waitFor(() => existsSync(file), 5000);
      return JSON.parse(readFileSync(file, "utf8")).window;
    },
    async stop() {
      await session.delete().catch(() => {});
      if (processAlive(pid)) process.kill(pid, "SIGTERM");
      await waitFor(() => !processAlive(pid), 5000);
      driver.child.kill();
      rmSync(dir, { recursive: true, force: true });
      await sleep(500);
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

export const xdo = (...args) => execFileSync("xdotool", args.map(String), { encoding: "utf8" }).trim();

// Real key presses on the X display, with the pointer over the web view.
export function pressKeys(...combos) {
  execFileSync(PRESS_KEYS, ["640", "400", ...combos]);
}

// Mapped windows on the display: a native menu the web view pops up is one more.
export function mappedWindows() {
  const tree = execFileSync("xwininfo", ["-root", "-children"], { encoding: "utf8" });
  const ids = [...tree.matchAll(/^\s+(0x[0-9a-f]+)/gm)].map((m) => m[1]);
  return ids.filter((id) => /Map State: IsViewable/.test(execFileSync("xwininfo", ["-id", id], { encoding: "utf8" })));
}

// Runs `await expression` in the page (the hooks' promises included).
export async function run(session, expression, args = []) {
  const answer = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     Promise.resolve().then(() => (${expression})).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: String(error) }));`,
    args,
  );
  return answer;
}

export async function clickButton(session, label) {
  const found = await session.cmd("POST", "/element", {
    using: "xpath",
    value: `//button[normalize-space()='${label}']`,
  });
  await session.cmd("POST", `/element/${Object.values(found)[0]}/click`, {});
}

export const dialogText = (session) =>
  session.execute("return [...document.querySelectorAll('[role=dialog]')].map((d) => d.innerText).join('|')");

export async function screenshot(session, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  const png = await session.cmd("GET", "/screenshot");
  writeFileSync(path.join(ARTIFACTS, name), Buffer.from(png, "base64"));
}

export async function setTheme(session, dark) {
  await session.execute("document.documentElement.classList.toggle('dark', arguments[0])", [dark]);
  // Software rendering of the blurred backdrop takes a while to reach the screen.
  await sleep(1500);
}
