// Drags a file from another application onto the desktop window: a small X program of
// the tests (kobu_drag_source) offers the file at (x, y), and XTest moves the pointer
// from it onto the window.
import { execFileSync, spawn } from "node:child_process";
import { sleep, waitFor } from "./webdriver.mjs";

/** Runs the drag and resolves once it is released over (toX, toY); the source then ends. */
export async function dragFileOntoWindow(dragSource, file, { toX = 610, toY = 410 } = {}) {
  const source = spawn(dragSource, ["1420", "300", file], { stdio: "ignore" });
  try {
    await waitFor(() => {
      try {
        return execFileSync("xdotool", ["search", "--name", "^kobu-drag-source$"], { encoding: "utf8" }).trim();
      } catch {
        return "";
      }
    }, 10000);
    await sleep(500);
    const xdo = (...a) => execFileSync("xdotool", a.map(String));
    xdo("mousemove", 1480, 360);
    await sleep(200);
    xdo("mousedown", 1);
    for (let x = 1470; x >= toX - 10; x -= 60) {
      xdo("mousemove", x, toY - 10);
      await sleep(40);
    }
    await sleep(300);
    xdo("mousemove", toX, toY);
    await sleep(300);
    xdo("mouseup", 1);
    // Let the drop be delivered before the source goes away.
    await sleep(500);
  } finally {
    source.kill();
  }
}
