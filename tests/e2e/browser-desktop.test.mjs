// The embedded front end inside the desktop window (WebKitWebDriver driving $KOBU_BIN
// under Xvfb): it starts, sees the desktop bridge, and its service calls leave through
// the back end's send_http_request (the stand-in sees the engine's "Kobu" header).
//
// The executable carries a front end built in mode "test", whose service address is the
// stand-in on 127.0.0.1:18787 (ui/.env.test); this file starts the stand-in there.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { startStandin } from "../standin/server.mjs";
import { Session, startDriver } from "./lib/webdriver.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const binary = process.env.KOBU_BIN ?? join(root, "build", "host", "kobu");
const TEST_BUILD_PORT = 18787;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, probe, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await probe();
    if (last) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}

let standin;
let driver;
let session;
const log = [];

before(async () => {
  assert.ok(existsSync(binary), `the executable ${binary} exists (build it first)`);
  standin = await startStandin({ port: TEST_BUILD_PORT, log: (line) => log.push(line) });
  driver = await startDriver();
  session = await Session.create(driver.base, binary);
});

after(async () => {
  await session?.delete().catch(() => {});
  driver?.child.kill();
  await standin?.close();
});

async function findElement(css) {
  const found = await session.cmd("POST", "/element", { using: "css selector", value: css });
  return Object.values(found)[0];
}

describe("front end in the desktop window", () => {
  it("starts inside the shell with the desktop bridge present", async () => {
    const state = await until("the sign-in screen", async () => {
      const s = await session.execute(
        `return { desktop: typeof window.__KOBU_IPC__ === "object" && window.__KOBU_IPC__ !== null,
                  text: document.body ? document.body.innerText : "", path: location.pathname };`,
      );
      return s.text.includes("Sign in to your account") ? s : null;
    });
    assert.equal(state.desktop, true);
    assert.equal(state.path, "/login");
  });

  it("sends a service call through send_http_request", async () => {
    const input = await findElement('input[placeholder="Phone number"]');
    await session.cmd("POST", `/element/${input}/value`, { text: "09120000000" });
    const submit = await findElement('button[type="submit"]');
    await session.cmd("POST", `/element/${submit}/click`, {});
    const call = await until("the sign-in call at the stand-in", async () => {
      const r = await fetch(`${standin.origin}/__test/calls`);
      return (await r.json()).find((c) => c.method === "POST" && c.path === "/login");
    });
    assert.equal(call.kobu, "Desktop-Client");
    assert.ok(log.some((l) => l.startsWith("sign-in code for 09120000000: ")));
  });
});
