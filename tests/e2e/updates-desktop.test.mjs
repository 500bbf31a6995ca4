// The two update flows in the desktop window (WebKitWebDriver driving a copy of $KOBU_BIN
// under Xvfb, with the stand-in): the release list's offer four seconds after sign-in and
// its installer saved into the Downloads folder of a throwaway home with progress, an
// installer that would travel in the clear refused, and the self-updater against a local
// feed signed with minisign keys made here: a newer signed version offered, "Update now"
// over unsaved changes asking first and "Cancel" keeping the running copy, a bad
// signature shown as its failure. Screenshots in light and dark land in tests/e2e/artifacts.
//
// The copy keeps the build's own executable out of reach of an install. A test build takes
// the feed and its key from KOBU_TEST_UPDATER_ENDPOINT and KOBU_TEST_UPDATER_PUBKEY, and
// its front end accepts installers over plain http from this machine.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { startStandin } from "../standin/server.mjs";
import { screenshot, setTheme } from "./lib/desktop_app.mjs";
import { Session, sleep, startDriver, until, untilElement, waitFor } from "./lib/webdriver.mjs";

const repo = path.resolve(import.meta.dirname, "../..");
const KOBU_BIN = process.env.KOBU_BIN ?? path.join(repo, "build/host/kobu");
const STANDIN_PORT = Number(process.env.KOBU_TEST_STANDIN_PORT ?? 18787);
const MOBILE = "09120000081";
const INSTALLED = "1.0.7";

const work = mkdtempSync(path.join(tmpdir(), "kobu-updates-"));
const home = path.join(work, "home");
const downloads = path.join(home, "Downloads");
const appDir = path.join(work, "app");
const app = path.join(appDir, "kobu");

// ---- signing keys and packages, made with minisign as a release would be

function makeKeys(name) {
  const pub = path.join(work, `${name}.pub`);
  const secret = path.join(work, `${name}.key`);
  execFileSync("minisign", ["-G", "-W", "-p", pub, "-s", secret], { stdio: "ignore" });
  return { setting: readFileSync(pub).toString("base64"), secret };
}

function sign(keys, bytes, version) {
  const file = path.join(work, `package-${version}-${Math.random().toString(36).slice(2)}`);
  writeFileSync(file, bytes);
  execFileSync("minisign", ["-S", "-s", keys.secret, "-m", file, "-t", `kobu version:${version}`], { stdio: "ignore" });
  return readFileSync(`${file}.minisig`, "utf8");
}

// ---- the feed and the release server: one local HTTP server

const feed = {
  manifest: null,
  packages: new Map(), // path -> bytes
  requests: [],
  held: null, // a path whose body waits for release() after its first half
  release: () => {},
};

function holdBody(route) {
  feed.held = route;
  return new Promise((resolve) => {
    feed.release = () => {
      feed.held = null;
      resolve();
    };
  });
}

let heldBody = Promise.resolve();
const server = createServer(async (req, res) => {
  const route = decodeURIComponent(new URL(req.url, "http://x").pathname);
  feed.requests.push(route);
  if (route === "/feed/latest.json") {
    if (!feed.manifest) return res.writeHead(404).end();
    return res.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify(feed.manifest));
  }
  const bytes = feed.packages.get(route);
  if (!bytes) return res.writeHead(404).end();
  res.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": bytes.length });
  const half = Math.floor(bytes.length / 2);
  res.write(bytes.subarray(0, half));
  if (feed.held === route) await Promise.race([heldBody, sleep(8000)]);
  res.end(bytes.subarray(half));
});

const origin = () => `http://127.0.0.1:${server.address().port}`;

// ---- the window

let standin, driver, session;
const log = [];
const js = (script, args = []) => session.execute(script, args);
const text = () => js("return document.body.innerText");
const dialogs = () => js("return [...document.querySelectorAll('[role=dialog]')].map((d) => d.innerText).join('\\n----\\n')");

const element = (xpath, timeout) => untilElement(session, "xpath", xpath, timeout);
const click = async (xpath) => session.cmd("POST", `/element/${await element(xpath)}/click`, {});
const button = (name) => `//button[normalize-space()=${JSON.stringify(name)}]`;
const dialogButton = (name) => `//*[@role='dialog']//button[normalize-space()=${JSON.stringify(name)}]`;
const dialogShows = (what, timeout = 15000) =>
  until(`a dialog showing ${what}`, async () => (await dialogs()).includes(what) || null, timeout);
const noDialog = () => until("no dialog", async () => (await js("return document.querySelectorAll('[role=dialog]').length")) === 0);

async function setReleases(list) {
  await fetch(`${standin.origin}/__test/app-versions`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(list),
  });
}

async function bothThemes(name) {
  for (const dark of [false, true]) {
    await setTheme(session, dark);
    await screenshot(session, `updates-${name}-${dark ? "dark" : "light"}.png`);
  }
  await setTheme(session, false);
}

// Through the account menu; a press that lands while the menu still moves is pressed
// again, until the feed sees the check.
async function checkForUpdates() {
  const asked = () => feed.requests.filter((r) => r === "/feed/latest.json").length;
  const before = asked();
  await until("the feed asked", async () => {
    const menuOpen = await js("return [...document.querySelectorAll('button')].some((b) => b.innerText.startsWith('Check for updates'))");
    if (!menuOpen) await click("//*[@aria-label='Account']");
    await click(button(`Check for updates (v${INSTALLED})`)).catch(() => {});
    return waitFor(() => asked() > before, 3000);
  }, 30000);
}

let good, other;
const packageBytes = Buffer.from("#!/bin/sh\necho 'Kobu 1.0.8'\n".repeat(2000));
const installerBytes = Buffer.alloc(3 * 1024 * 1024, 7);
const INSTALLER_NAME = "Kobu Setup 1.0.9.AppImage";

before(async () => {
  good = makeKeys("good");
  other = makeKeys("other");
  mkdirSync(downloads, { recursive: true });
  mkdirSync(appDir);
  copyFileSync(KOBU_BIN, app);
  execFileSync("chmod", ["755", app]);
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  feed.packages.set(`/installers/${INSTALLER_NAME}`, installerBytes);

  // Suites share one keyring in a run: start signed out.
  try {
    execFileSync("secret-tool", ["clear", "entry", "memberSession"], { stdio: "ignore" });
  } catch {
    // no keyring, or nothing stored
  }
  standin = await startStandin({ port: STANDIN_PORT, log: (line) => log.push(line) });
  await fetch(`${standin.origin}/__test/seed`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ users: [{ mobile: MOBILE, name: "Updater" }], workspaces: [{ name: "Release Team", owner: MOBILE }] }),
  });
  const installerUrl = `${origin()}/installers/${encodeURIComponent(INSTALLER_NAME)}`;
  await setReleases([
    { version: "1.0.8", status: "", linux_url: `${origin()}/installers/old.AppImage` },
    {
      version: "1.0.9",
      status: "latest",
      description: "Faster sends.\nThe log panel names who sent what.",
      linux_url: installerUrl,
      mac_url: installerUrl,
      windows_url: installerUrl,
    },
  ]);

  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, ".config"),
    XDG_DATA_HOME: path.join(home, ".local/share"),
    XDG_CACHE_HOME: path.join(home, ".cache"),
    KOBU_TEST_UPDATER_ENDPOINT: `${origin()}/feed/latest.json`,
    KOBU_TEST_UPDATER_PUBKEY: good.setting,
  };
  driver = await startDriver({ env, cwd: work });
  session = await Session.create(driver.base, app);

  // Sign in with the code the stand-in logs.
  const phone = await element("//input[@placeholder='Phone number']", 30000);
  await session.cmd("POST", `/element/${phone}/value`, { text: MOBILE });
  await click("//button[@type='submit']");
  const line = await until("the logged code", () => log.findLast((l) => l.startsWith(`sign-in code for ${MOBILE}: `)));
  const code = await element("//input[@autocomplete='one-time-code']");
  await session.cmd("POST", `/element/${code}/value`, { text: line.split(": ")[1] });
  await click("//button[@type='submit']");
  await until("the workspace screen", async () => js("return !!document.querySelector('[aria-label=\"Workspace: Release Team\"]')"), 30000);
});

after(async () => {
  await session?.delete().catch(() => {});
  driver?.child.kill();
  await standin?.close();
  server.close();
  // The window's last writes into the throwaway home may still be landing.
  await until("the throwaway home removed", async () => {
    try {
      rmSync(work, { recursive: true, force: true });
      return true;
    } catch {
      await sleep(300);
      return false;
    }
  }).catch(() => {});
});

describe("release list and installer download", () => {
  it("offers the latest listed release by itself and saves its installer into Downloads with progress", async () => {
    await dialogShows("Version 1.0.9 is available", 30000);
    const offer = await dialogs();
    assert.match(offer, /App update/i);
    assert.match(offer, new RegExp(`Installed\\s*v${INSTALLED.replaceAll(".", "\\.")}`));
    assert.match(offer, /Faster sends\.\nThe log panel names who sent what\./);
    await bothThemes("installer-offer");

    heldBody = holdBody(`/installers/${INSTALLER_NAME}`);
    await click(dialogButton("Download"));
    await dialogShows("Downloading v1.0.9");
    const during = await dialogs();
    assert.match(during, /Downloading installer…\s*0%/);
    assert.match(during, /Keep the app open until the download finishes\./);
    assert.equal(
      await js("return !!document.querySelector('[role=dialog] [aria-label=\"Download progress\"]')"),
      true,
      "the progress bar",
    );
    assert.equal(await js("return [...document.querySelectorAll('[role=dialog] button')].some((b) => /Later|Download/.test(b.innerText))"), false);
    await bothThemes("installer-downloading");
    feed.release();

    await dialogShows("Download complete", 20000);
    const done = await dialogs();
    assert.match(done, /Installer saved to your Downloads folder\./);
    assert.match(done, new RegExp(INSTALLER_NAME.replaceAll(".", "\\.")));
    assert.match(done, /Run the installer to complete the update\./);
    const saved = path.join(downloads, INSTALLER_NAME);
    assert.equal(existsSync(saved), true, "the installer is in the Downloads folder");
    assert.deepEqual(readFileSync(saved), installerBytes);
    assert.equal(
      await js("return document.querySelector('[role=dialog] span[title]')?.getAttribute('title')"),
      saved,
      "the full path as the file name's tooltip",
    );
    assert.equal(await js("return localStorage.getItem('kobu-known-app-version')"), "1.0.9");
    await bothThemes("installer-done");
    await click(dialogButton("Done"));
    await noDialog();
  });

  it("refuses an installer that would travel in the clear", async () => {
    // The feed names the running version: the self-updater has nothing, the list goes next.
    feed.manifest = { version: INSTALLED, notes: "", pub_date: "2026-12-01T10:00:00Z", platforms: {} };
    const clear = "http://downloads.kobu.invalid/Kobu-1.1.0.AppImage";
    await setReleases([{ version: "1.1.0", status: "latest", linux_url: clear, mac_url: clear, windows_url: clear }]);
    await checkForUpdates();
    await until("the self-updater's toast", async () => (await text()).includes(`You're on the latest version (v${INSTALLED}).`));
    await dialogShows("Version 1.1.0 is available");
    await click(dialogButton("Download"));
    await dialogShows("Download failed");
    assert.match(await dialogs(), /The installer must be downloaded over a secure \(https\) connection\./);
    assert.equal(readdirSync(downloads).join(","), INSTALLER_NAME, "nothing else was saved");
    await bothThemes("installer-refused");
    await click(dialogButton("Later"));
    await noDialog();
  });
});

describe("self-update from a signed feed", () => {
  const appBefore = () => readFileSync(app);
  let original;

  it("offers a newer signed version, and Update now over unsaved changes asks first; Cancel keeps the app as it is", async () => {
    original = appBefore();
    await setReleases([]);
    feed.packages.set("/pkg/kobu-1.0.8", packageBytes);
    feed.manifest = {
      version: "1.0.8",
      notes: "Signed updates.\nA calmer tab strip.",
      pub_date: "2026-12-01T10:00:00Z",
      platforms: { "linux-x86_64": { url: `${origin()}/pkg/kobu-1.0.8`, signature: sign(good, packageBytes, "1.0.8") } },
    };
    await checkForUpdates();
    await dialogShows("New version available");
    const offer = await dialogs();
    assert.match(offer, /Software update/);
    assert.match(offer, /Version\s*v1\.0\.7\s*→\s*v1\.0\.8/);
    assert.match(offer, /Release notes\s*Signed updates\.\nA calmer tab strip\./);
    await bothThemes("updater-offer");

    await js("window.__KOBU_TEST_HOOKS__.addDirtyTab()");
    await click(dialogButton("Update now"));
    await dialogShows("Unsaved changes");
    const question = await until("the question alone", async () => {
      const shown = await dialogs();
      return !shown.includes("New version available") && shown;
    });
    assert.match(question, /You have unsaved changes in one or more tabs\. Closing the app will discard them\./);
    assert.match(question, /Cancel\s*Close anyway/);
    await bothThemes("updater-unsaved");
    await click(dialogButton("Cancel"));
    await dialogShows("New version available");
    await sleep(1000);
    assert.equal(feed.requests.includes("/pkg/kobu-1.0.8"), false, "the package was not fetched");
    assert.deepEqual(appBefore(), original, "the app is unchanged");
    await click(dialogButton("Later"));
    await noDialog();
  });

  it("shows a package whose signature does not verify as its failure and keeps the app", async () => {
    feed.manifest.platforms["linux-x86_64"].signature = sign(other, packageBytes, "1.0.8");
    await checkForUpdates();
    await dialogShows("New version available");
    heldBody = holdBody("/pkg/kobu-1.0.8");
    await click(dialogButton("Update now"));
    await dialogShows("Unsaved changes");
    await click(dialogButton("Close anyway"));

    await dialogShows("Updating to v1.0.8");
    const busy = await dialogs();
    assert.match(busy, /Downloading files…/);
    assert.match(busy, /Please don't close the app during the update/);
    assert.match(busy, /Verified\s*›\s*Downloading\s*›\s*Installing\s*›\s*Restart/);
    assert.equal(await js("return !!document.querySelector('[role=dialog] [aria-label=\"Update progress\"]')"), true);
    assert.equal(await js("return !!document.querySelector('[role=dialog] button[aria-label=Close]')"), false, "no close button while busy");
    await bothThemes("updater-downloading");
    feed.release();

    await dialogShows("Something went wrong", 20000);
    const failure = await dialogs();
    assert.match(failure, /Update failed/);
    assert.match(failure, /Update signature mismatch\. Reinstall the app from the same signing key as CI releases\./);
    assert.match(failure, /Error code:\s*ERR_DOWNLOAD_FAILED/);
    assert.ok(await element(dialogButton("Try again")));
    await bothThemes("updater-failed");

    assert.deepEqual(appBefore(), original, "the app is unchanged");
    assert.deepEqual(
      readdirSync(appDir).filter((f) => f !== "kobu"),
      [],
      "no package is left beside the app",
    );
    await click(dialogButton("Dismiss"));
    await noDialog();
  });
});
