// The executable ($KOBU_BIN, default build/host/kobu) in its desktop window, driven by
// WebKitWebDriver, with the cloud-service stand-in on the address a front end built in
// mode "test" calls (127.0.0.1:18787, ui/.env.test).
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startStandin } from "../../standin/server.mjs";
import { clearMemberSession } from "./keyring.mjs";
import { Session, childPids, processAlive, sleep, startDriver, until, waitFor } from "./webdriver.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..");
const binary = process.env.KOBU_BIN ?? join(root, "build", "host", "kobu");
const TEST_BUILD_PORT = Number(process.env.KOBU_TEST_STANDIN_PORT ?? 18787);

// `seed` is posted to the stand-in before the window opens; `env` replaces the
// environment of the driver and so of the executable. Resolves to the stand-in, its log
// lines, the driver and the session; `stop()` ends them. A failed start ends what it had
// started.
export async function startDesktopWithStandin({ seed, env } = {}) {
  assert.ok(existsSync(binary), `the executable ${binary} exists (build it first)`);
  const stack = { log: [], standin: null, driver: null, session: null };
  stack.stop = async () => {
    // The executable is the driver's child. It may outlive its window (it keeps running
    // without one), and then it would hold the driver's output pipes and this run open.
    const executables = stack.driver ? childPids(stack.driver.child.pid) : [];
    await stack.session?.delete().catch(() => {});
    stack.driver?.child.kill();
    for (const pid of executables) {
      if (processAlive(pid)) process.kill(pid, "SIGTERM");
    }
    await waitFor(() => executables.every((pid) => !processAlive(pid)), 5000);
    await stack.standin?.close();
  };
  clearMemberSession();
  try {
    stack.standin = await startStandin({ port: TEST_BUILD_PORT, log: (line) => stack.log.push(line) });
    if (seed) {
      await fetch(`${stack.standin.origin}/__test/seed`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(seed),
      });
    }
    stack.driver = await startDriver(env ? { env } : {});
    stack.session = await Session.create(stack.driver.base, binary);
  } catch (failure) {
    await stack.stop();
    throw failure;
  }
  return stack;
}

// Signs `mobile` in on the sign-in screen with the code the stand-in logs, then opens the
// app again from the stored session: right after a sign-in the page may still be held on
// the sign-in route.
export async function signInWithLoggedCode(stack, mobile) {
  const { session } = stack;
  const bodyText = () => session.execute("return document.body.innerText;");
  const fill = async (css, text) => session.cmd("POST", `/element/${await session.findElement(css)}/value`, { text });
  const submit = async () => session.cmd("POST", `/element/${await session.findElement('button[type="submit"]')}/click`, {});
  await until("the sign-in screen", async () => (await bodyText()).includes("Sign in to your account"));
  await fill('input[placeholder="Phone number"]', mobile);
  await submit();
  const line = await until("the logged code", () => stack.log.findLast((l) => l.startsWith(`sign-in code for ${mobile}: `)));
  await until("the code step", async () => (await bodyText()).includes("Enter the 6-digit code sent to"));
  await fill('input[autocomplete="one-time-code"]', line.split(": ")[1]);
  await submit();
  await until("the sign-in to finish", async () => !(await bodyText()).includes("Enter the 6-digit code"));
  await sleep(1500);
  await session.navigate(`${await session.execute("return location.origin")}/index.html`);
}
