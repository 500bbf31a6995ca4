// Large responses in the desktop window: for JSON bodies of 1, 10 and 50 MB served by
// the local test server, the time from the engine's answer reaching the page to the
// pretty view painted, the longest main-thread block in that time, and the memory of
// all the app's processes (resident set, idle and at its peak). Very large texts reach
// the editor a slice per frame after the first screen: "allInEditor" is when the whole
// text is there, and the longest block counts until then. The block in which the answer
// arrives (the bridge handing the engine's reply, and the body streamed from the app's
// address, to the page) is shown on its own. Memory is the peak of the resident sets
// sampled every 100 ms, so copies that live only a moment count too; "settledPerBody"
// is the growth two seconds after the view is complete.
//
// Run by hand after a build in mode "test" with KOBU_TEST_BUILD=ON:
//   KOBU_BIN=$PWD/build/host/kobu bash scripts/e2e.sh bench/response_view_bench.mjs
// Targets: 10 MB shown within 1 s; 50 MB with no block over 200 ms; memory growth
// under 4 x the body size.

import { readFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { sendPage, startHttpTestServer } from "../tests/e2e/lib/send_page.mjs";
import { childPids, processAlive, Session, startDriver, waitFor } from "../tests/e2e/lib/webdriver.mjs";
import { startStandin } from "../tests/standin/server.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const binary = process.env.KOBU_BIN ?? join(root, "build", "host", "kobu");
const sizes = (process.env.BENCH_SIZES_MB ?? "1,10,50").split(",").map(Number);
const MB = 1024 * 1024;

function tree(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...childPids(all[i]));
  return all;
}

// Resident set from /proc/PID/status: cheap to read, unlike smaps, whose walk stalls the
// process being read. Pages shared between the processes count once per process.
function rssKb(pid) {
  try {
    const m = /^VmRSS:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
}

function commOf(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "gone";
  }
}

// WebKit's helper processes are children of the app; their sum is the app's memory.
function appMemoryMb(pid) {
  return tree(pid).reduce((sum, p) => sum + rssKb(p), 0) / 1024;
}

// The same, per process name (the app, its web process, its network process).
function memoryByProcessMb(pid) {
  const out = {};
  for (const p of tree(pid)) out[commOf(p)] = (out[commOf(p)] ?? 0) + rssKb(p) / 1024;
  return out;
}

// Page side: note when the answer is shown, watch the main thread with a
// 4 ms heartbeat, and note when the pretty text is on screen (and a frame has passed).
const instrument = `
  // The bridge object is sealed: the answer's arrival is seen as the status badge
  // appearing, which the send flow renders in the same task that receives the answer.
  const panel = document.querySelector('section[aria-label="Response"]');
  // Also noted: when the formatted text reaches the view (its element appears).
  const seen = new MutationObserver(() => {
    const b = window.__bench;
    if (b.answerAt === null && panel.querySelector(".pm-http-status__code")) b.answerAt = performance.now();
    if (b.answerAt !== null && b.editorAt === null && panel.querySelector(".monaco-editor, [data-large-text]")) {
      b.editorAt = performance.now();
      seen.disconnect();
    }
  });
  seen.observe(panel, { childList: true, subtree: true });
  window.__bench = { answerAt: null, editorAt: null, paintedAt: null, completeAt: null, maxGap: 0, firstGap: 0, deliveryGap: 0 };
  let last = performance.now();
  // The whole text is in the editor once its model has stopped growing for a second.
  let length = -1;
  let steadySince = 0;
  const beat = () => {
    const now = performance.now();
    const b = window.__bench;
    if (b.answerAt !== null && b.completeAt === null) {
      // The block the answer arrived in is the bridge's delivery; count it apart.
      if (last <= b.answerAt) b.deliveryGap = Math.max(b.deliveryGap, now - last);
      const gap = now - Math.max(last, b.answerAt);
      if (gap > b.maxGap) b.maxGap = gap;
      if (b.paintedAt === null) b.firstGap = b.maxGap;
    }
    last = now;
    if (b.paintedAt !== null && b.completeAt === null) {
      const models = window.monaco ? window.monaco.editor.getModels() : [];
      const now_length = models.reduce((n, m) => n + m.getValueLength(), 0);
      if (now_length !== length) { length = now_length; steadySince = now; }
      else if (now - steadySince > 1000) b.completeAt = steadySince;
    }
    if (b.completeAt === null) setTimeout(beat, 4);
  };
  setTimeout(beat, 4);
  const look = () => {
    const b = window.__bench;
    const lines = document.querySelector('section[aria-label="Response"] .view-lines') ?? document.querySelector('section[aria-label="Response"] [data-large-text]');
    if (b.answerAt !== null && lines && lines.textContent.replace(/\\u00a0/g, " ").includes('"id": 0')) {
      requestAnimationFrame(() => setTimeout(() => { b.paintedAt = performance.now(); }, 0));
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  return true;`;

async function main() {
  const server = await startHttpTestServer();
  const standin = await startStandin({ port: Number(process.env.KOBU_TEST_STANDIN_PORT ?? 18787), log: () => {} });
  const driver = await startDriver();
  const session = await Session.create(driver.base, binary);
  const children = childPids(driver.child.pid);
  const pid = [...children, ...children.flatMap(childPids)].find((p) => {
    try {
      return readFileSync(`/proc/${p}/comm`, "utf8").trim() === basename(binary).slice(0, 15);
    } catch {
      return false;
    }
  });
  const page = sendPage((body) => session.execute(body), { timeoutMs: 120000 });
  const rows = [];
  try {
    await page.open();
    for (const mb of sizes) {
      // Warm the server's copy so its generation does not count.
      await fetch(`${server.origin}/json?bytes=${mb * MB}`).then((r) => r.arrayBuffer());
      await page.selectTab(rows.length % 2 === 0 ? "Request A" : "Request B");
      await page.setUrl("");
      await new Promise((r) => setTimeout(r, 1500));
      const idle = appMemoryMb(pid);
      let peak = idle;
      const idleBy = memoryByProcessMb(pid);
      const peakBy = { ...idleBy };
      const sampler = setInterval(() => {
        peak = Math.max(peak, appMemoryMb(pid));
        for (const [name, mb] of Object.entries(memoryByProcessMb(pid))) peakBy[name] = Math.max(peakBy[name] ?? 0, mb);
      }, 100);
      await page.setUrl(`${server.origin}/json?bytes=${mb * MB}`);
      await page.run(instrument);
      await page.press("Send");
      const result = await page.waitFor(`the ${mb} MB view`, "const b = window.__bench; return b.completeAt !== null && b;");
      await new Promise((r) => setTimeout(r, 500));
      clearInterval(sampler);
      // What stays once the moment's copies are let go: a peak far above it is copies in passing.
      await new Promise((r) => setTimeout(r, 2000));
      const settled = appMemoryMb(pid);
      const body = await page.run("return document.querySelector('[aria-label=\"Response size\"]').textContent;");
      rows.push({
        body: `${mb} MB (${body})`,
        formattedMs: Math.round(result.editorAt - result.answerAt),
        shownMs: Math.round(result.paintedAt - result.answerAt),
        blockToShownMs: Math.round(result.firstGap),
        allInEditorMs: Math.round(result.completeAt - result.answerAt),
        longestBlockMs: Math.round(result.maxGap),
        deliveryBlockMs: Math.round(result.deliveryGap),
        idleMb: Math.round(idle),
        peakMb: Math.round(peak),
        growthMb: Math.round(peak - idle),
        growthPerBody: +((peak - idle) / mb).toFixed(1),
        settledPerBody: +((settled - idle) / mb).toFixed(1),
        growthByProcessMb: Object.entries(peakBy).map(([name, v]) => `${name} +${Math.round(v - (idleBy[name] ?? 0))}`).join(", "),
      });
    }
  } finally {
    await session.delete().catch(() => {});
    if (pid && processAlive(pid)) process.kill(pid, "SIGTERM");
    await waitFor(() => !pid || !processAlive(pid), 5000);
    driver.child.kill();
    server.stop();
    await standin.close();
  }
  console.table(rows);
}

await main();
