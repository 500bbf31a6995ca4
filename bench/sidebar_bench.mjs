// Sidebar of a large workspace in Chromium: a workspace of 10,000 requests in 500
// folders (one folder holds 1,000, some requests have examples) is imported into the
// stand-in, then the workspace screen is opened. Prints, over RUNS rounds: time from the
// tree's answer to the sidebar painted, a search keystroke to the filtered tree painted,
// expanding the folder of 1,000 requests, and the page's heap and DOM size.
// Run by hand: node bench/sidebar_bench.mjs   (needs Debian's chromium)
import { startBrowserStack, sessionInitScript } from "../tests/e2e/lib/browser_harness.mjs";
import { BIG, FOLDERS, MEASURE_EXPAND, MEASURE_SEARCH, REQUESTS, WATCH_FIRST_RENDER, fmt, seedLargeWorkspace } from "./lib/large_workspace.mjs";

const RUNS = Number(process.env.RUNS ?? 5);

// The page's JavaScript heap in use and the DOM size, read through the browser's
// debugging protocol (the browser's own process tree is not ours to measure here).
async function pageMemory(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("HeapProfiler.collectGarbage").catch(() => {});
  const heap = await cdp.send("Runtime.getHeapUsage");
  const dom = await cdp.send("Memory.getDOMCounters");
  await cdp.detach();
  return { heapMb: heap.usedSize / 1024 / 1024, nodes: dom.nodes };
}

// playwright's evaluate takes a function; the shared measurements take `done` last.
const run = (page, body) => page.evaluate((source) => new Promise((done) => new Function(source)(done)), body);

const stack = await startBrowserStack();
try {
  const seeded = await stack.control("POST", "/seed", {
    users: [{ mobile: "09120000099", name: "Bench", token: "tok-bench" }],
    workspaces: [{ name: "Large", owner: "09120000099" }],
  });
  const examples = await seedLargeWorkspace(stack.standin.apiBaseUrl, "tok-bench", seeded.data.workspaces[0].id);

  const results = { firstRender: [], search: [], expand: [], memory: [], nodes: 0 };
  for (let i = 0; i < RUNS; i++) {
    const context = await stack.browser.newContext({ viewport: { width: 1400, height: 900 } });
    await context.addInitScript(sessionInitScript("tok-bench"));
    await context.addInitScript(WATCH_FIRST_RENDER);
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/`);
    await page.waitForFunction(() => window.__bench.paintedAt && window.__bench.treeAt);
    results.firstRender.push(await page.evaluate(() => window.__bench.paintedAt - window.__bench.treeAt));
    await page.getByRole("treeitem", { name: "Large API" }).click();
    await page.getByRole("treeitem", { name: "Big folder" }).waitFor();
    results.expand.push(await run(page, MEASURE_EXPAND));
    results.search.push(await run(page, MEASURE_SEARCH));
    const memory = await pageMemory(context, page);
    results.memory.push(memory.heapMb);
    results.nodes = memory.nodes;
    await context.close();
  }
  console.log(`workspace: ${REQUESTS} requests in ${FOLDERS} folders (one of ${BIG}), ${examples} examples; ${RUNS} runs, Chromium`);
  console.log(`first render after the tree's answer (ms): ${fmt(results.firstRender)}   target <= 300`);
  console.log(`search keystroke to filtered tree (ms):    ${fmt(results.search)}   target <= 50`);
  console.log(`expand a folder of ${BIG} requests (ms):     ${fmt(results.expand)}   target <= 100`);
  console.log(`page JavaScript heap in use (MB):          ${fmt(results.memory)}   DOM nodes ${results.nodes}`);
} finally {
  await stack.stop();
}
