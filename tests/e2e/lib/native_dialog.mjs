// Answers a native GTK dialog of the desktop window with xdotool under Xvfb. There is no
// window manager, so the dialog is given the keyboard focus directly.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { sleep, waitFor } from "./webdriver.mjs";

// Waits for the dialog titled `title`, then plays `keys`: each step is { type: text } or
// { key: name } (an xdotool key name such as "Return" or "ctrl+a").
export async function answerDialog(title, keys, { timeoutMs = 10000 } = {}) {
  const id = await waitFor(() => {
    try {
      return execFileSync("xdotool", ["search", "--name", `^${title}$`], { encoding: "utf8" }).trim().split("\n")[0];
    } catch {
      return "";
    }
  }, timeoutMs);
  assert.ok(id, `the dialog "${title}" opened`);
  await sleep(300);
  execFileSync("xdotool", ["windowfocus", "--sync", id]);
  for (const step of keys) {
    if (step.type) execFileSync("xdotool", ["type", "--delay", "5", step.type]);
    else execFileSync("xdotool", ["key", step.key]);
    await sleep(150);
  }
}
