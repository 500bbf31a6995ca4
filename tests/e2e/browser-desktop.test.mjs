// The embedded front end inside the desktop window (WebKitWebDriver driving $KOBU_BIN
// under Xvfb): it starts, sees the desktop bridge, and its service calls leave through
// the back end's send_http_request (the stand-in sees the engine's "Kobu" header).
//
// The executable carries a front end built in mode "test", whose service address is the
// stand-in on 127.0.0.1:18787 (ui/.env.test); lib/desktop_standin.mjs starts it there.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { until } from "./lib/webdriver.mjs";

let stack;
let standin;
let session;
let log;

before(async () => {
  stack = await startDesktopWithStandin();
  ({ standin, session, log } = stack);
});

after(async () => {
  await stack?.stop();
});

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
    const input = await session.findElement('input[placeholder="Phone number"]');
    await session.cmd("POST", `/element/${input}/value`, { text: "09120000000" });
    const submit = await session.findElement('button[type="submit"]');
    await session.cmd("POST", `/element/${submit}/click`, {});
    const call = await until("the sign-in call at the stand-in", async () => {
      const r = await fetch(`${standin.origin}/__test/calls`);
      return (await r.json()).find((c) => c.method === "POST" && c.path === "/login");
    });
    assert.equal(call.kobu, "Desktop-Client");
    assert.ok(log.some((l) => l.startsWith("sign-in code for 09120000000: ")));
  });
});
