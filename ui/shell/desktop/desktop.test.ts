import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import * as desktop from "./index";

// A stand-in for the bridge the shell injects: records calls, answers from a table,
// delivers events and channel messages like the native side.
type Call = { cmd: string; args: Record<string, unknown> };

function fakeBridge(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const calls: Call[] = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const channels = new Map<string, { onmessage: ((value: unknown) => void) | null }>();
  let next = 1;
  const bridge = {
    invoke(cmd: string, args: Record<string, unknown> = {}) {
      // What the page sends is JSON: channels travel as their reference.
      const sent = JSON.parse(JSON.stringify(args)) as Record<string, unknown>;
      calls.push({ cmd, args: sent });
      const answer = answers[cmd];
      if (!answer) return Promise.reject(`Command ${cmd} not allowed by ACL`);
      try {
        return Promise.resolve(answer(sent));
      } catch (refusal) {
        return Promise.reject(refusal);
      }
    },
    channel() {
      const id = next++;
      const ch = { id, ref: `__CHANNEL__:${id}`, onmessage: null as ((value: unknown) => void) | null };
      channels.set(ch.ref, ch);
      return ch;
    },
    listen(event: string, handler: (payload: unknown) => void) {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
  };
  return {
    bridge,
    calls,
    emit: (event: string, payload: unknown) => listeners.get(event)?.forEach((h) => h(payload)),
    send: (ref: string, value: unknown) => channels.get(ref)?.onmessage?.(value),
  };
}

const settle = () => new Promise((r) => setTimeout(r, 0));

let fake: ReturnType<typeof fakeBridge>;
let unhandled: unknown[];
const onUnhandled = (reason: unknown) => unhandled.push(reason);

beforeEach(() => {
  unhandled = [];
  process.on("unhandledRejection", onUnhandled);
});
afterEach(() => {
  process.off("unhandledRejection", onUnhandled);
  delete window.__KOBU_IPC__;
});

function install(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  fake = fakeBridge(answers);
  window.__KOBU_IPC__ = fake.bridge as unknown as NonNullable<Window["__KOBU_IPC__"]>;
}

describe("close requests", () => {
  it("destroys the window only when the handler lets the request pass", async () => {
    install({});
    let prevent = true;
    const unlisten = desktop.onCloseRequested(async (event) => {
      await settle();
      if (prevent) event.preventDefault();
    });

    fake.emit("window.close-requested", null);
    await settle();
    await settle();
    expect(fake.calls.map((c) => c.cmd)).toEqual([]);

    prevent = false;
    fake.emit("window.close-requested", null);
    await settle();
    await settle();
    expect(fake.calls.map((c) => c.cmd)).toEqual(["window.destroy"]);
    // The refusal of the follow-up destroy is left for the front end's rejection filter.
    expect(unhandled).toEqual(["Command window.destroy not allowed by ACL"]);

    unlisten();
    fake.emit("window.close-requested", null);
    await settle();
    expect(fake.calls).toHaveLength(1);
  });
});

describe("self-updater", () => {
  it("maps the check answer and forwards download events in order", async () => {
    const metadata = {
      version: "1.0.8",
      currentVersion: "1.0.7",
      body: "Fixes",
      date: null,
      rawJson: { version: "1.0.8" },
    };
    let download: Promise<void> | undefined;
    install({
      "updater.check": () => metadata,
      "updater.download_and_install": (args) => {
        const ref = args.onEvent as string;
        fake.send(ref, { event: "Started", data: { contentLength: null } });
        fake.send(ref, { event: "Progress", data: { chunkLength: 10 } });
        fake.send(ref, { event: "Progress", data: { chunkLength: 5 } });
        fake.send(ref, { event: "Finished" });
        return null;
      },
    });
    const update = await desktop.check();
    expect(update).not.toBeNull();
    expect([update!.version, update!.currentVersion, update!.body, update!.date]).toEqual([
      "1.0.8",
      "1.0.7",
      "Fixes",
      undefined,
    ]);
    const events: desktop.DownloadEvent[] = [];
    download = update!.downloadAndInstall((e) => events.push(e));
    await download;
    expect(fake.calls[1].args.onEvent).toMatch(/^__CHANNEL__:\d+$/);
    expect(events).toEqual([
      { event: "Started", data: {} },
      { event: "Progress", data: { chunkLength: 10 } },
      { event: "Progress", data: { chunkLength: 5 } },
      { event: "Finished" },
    ]);
  });

  it("answers null when nothing is newer and passes refusals on as plain text", async () => {
    install({ "updater.check": () => null });
    expect(await desktop.check()).toBeNull();
    install({
      "updater.check": () => {
        throw "Could not fetch a valid release JSON from the remote: 404 Not Found";
      },
    });
    await expect(desktop.check()).rejects.toBe(
      "Could not fetch a valid release JSON from the remote: 404 Not Found",
    );
  });
});

describe("operation names and arguments", () => {
  it("reach the native side as the shell names them", async () => {
    install(new Proxy({}, { get: () => () => null }) as Record<string, () => unknown>);
    const cases: [() => Promise<unknown>, string, Record<string, unknown>][] = [
      [() => desktop.saveDialog({ defaultPath: "Shop-export.json", filters: [{ name: "JSON", extensions: ["json"] }] }),
        "dialog.save", { defaultPath: "Shop-export.json", filters: [{ name: "JSON", extensions: ["json"] }] }],
      [() => desktop.openDialog(), "dialog.open", {}],
      [() => desktop.messageDialog("Hi", { kind: "error" }), "dialog.message", { message: "Hi", kind: "error" }],
      [() => desktop.readTextFile("/h/a.json"), "fs.read_text_file", { path: "/h/a.json" }],
      [() => desktop.writeTextFile("/h/a.json", "{}"), "fs.write_text_file", { path: "/h/a.json", contents: "{}" }],
      [() => desktop.openUrl("https://x.test"), "opener.open_url", { url: "https://x.test" }],
      [() => desktop.openPath("/h"), "opener.open_path", { path: "/h" }],
      [() => desktop.revealItemInDir("/h/a.json"), "opener.reveal_item_in_dir", { paths: ["/h/a.json"] }],
      [() => desktop.shellOpen("https://x.test"), "shell.open", { path: "https://x.test" }],
      [() => desktop.downloadDir(), "path.resolve_directory", { directory: "download" }],
      [() => desktop.join("/h/Downloads", "a.dmg"), "path.join", { paths: ["/h/Downloads", "a.dmg"] }],
      [() => desktop.getVersion(), "app.version", {}],
      [() => desktop.exit(0), "process.exit", { code: 0 }],
      [() => desktop.relaunch(), "process.restart", {}],
      [() => desktop.closeWindow(), "window.close", {}],
      [() => desktop.setFocusable(false), "window.set_focusable", { value: false }],
      [() => desktop.setCredential("memberSession", "v"), "credentials.set", { name: "memberSession", value: "v" }],
      [() => desktop.deleteCredential("customProxyPassword"), "credentials.delete", { name: "customProxyPassword" }],
    ];
    for (const [run, cmd, args] of cases) {
      fake.calls.length = 0;
      await run();
      expect(fake.calls).toEqual([{ cmd, args }]);
    }
    // Each name must be one the native grants know: granted, except the two the page is
    // meant to be refused.
    const grants = readFileSync(join(__dirname, "..", "..", "..", "config", "permissions_grants.cpp"), "utf8");
    const granted = new Set(grants.match(/"[a-z_]+\.[a-z_]+"/g)?.map((q) => q.slice(1, -1)));
    expect(granted.size).toBeGreaterThan(100);
    for (const [, cmd] of cases) {
      expect(granted.has(cmd), cmd).toBe(cmd !== "window.set_focusable");
    }
    expect(granted.has("window.destroy")).toBe(false);
    expect(granted.has("credentials.get")).toBe(true);
  });

  it("rejects every call outside the desktop shell", async () => {
    await expect(desktop.getVersion()).rejects.toBe("Desktop bridge unavailable");
    expect(desktop.onDragDropEvent(() => {})).toBeTypeOf("function");
  });
});
