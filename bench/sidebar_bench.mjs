// Sidebar of a large workspace in Chromium: a workspace of 10,000 requests in 500
// folders (one folder holds 1,000, some requests have examples) is imported into the
// stand-in, then the workspace screen is opened. Prints, over RUNS rounds: time from the
// tree's answer to the sidebar painted, a search keystroke to the filtered tree painted,
// expanding the folder of 1,000 requests, and the page's heap and DOM size.
// Run by hand: node bench/sidebar_bench.mjs   (needs Debian's chromium)
import { startBrowserStack, sessionInitScript } from "../tests/e2e/lib/browser_harness.mjs";

const RUNS = Number(process.env.RUNS ?? 5);
const FOLDERS = 500;
const REQUESTS = 10_000;
const BIG = 1_000;

function collection() {
  const item = [];
  let made = 0;
  for (let f = 0; f < FOLDERS; f++) {
    const count = f === 0 ? BIG : Math.floor((REQUESTS - BIG) / (FOLDERS - 1)) + (f <= (REQUESTS - BIG) % (FOLDERS - 1) ? 1 : 0);
    const requests = [];
    for (let r = 0; r < count; r++, made++) {
      requests.push({ name: `Request ${made}`, request: { method: r % 3 ? "GET" : "POST", url: `https://api.test/items/${made}` } });
    }
    item.push({ name: f === 0 ? "Big folder" : `Folder ${f}`, item: requests });
  }
  return { info: { name: "Large API" }, item };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs) => `min ${Math.min(...xs).toFixed(1)}  median ${median(xs).toFixed(1)}  max ${Math.max(...xs).toFixed(1)}`;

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

const stack = await startBrowserStack();
try {
  const seeded = await stack.control("POST", "/seed", {
    users: [{ mobile: "09120000099", name: "Bench", token: "tok-bench" }],
    workspaces: [{ name: "Large", owner: "09120000099" }],
  });
  const workspaceId = seeded.data.workspaces[0].id;
  const call = (method, path, body) =>
    fetch(`${stack.standin.apiBaseUrl}${path}`, {
      method,
      headers: { "Content-Type": "application/json", Authorization: "Bearer tok-bench" },
      body: body === undefined ? undefined : JSON.stringify(body),
    }).then((r) => r.json());
  await call("POST", `/workspace/${workspaceId}/import`, collection());
  const tree = (await call("GET", `/workspaces/${workspaceId}`)).data;
  const project = tree.projects?.[0] ?? tree.workspace?.projects?.[0];
  const someRequests = project.folders.slice(1, 50).flatMap((f) => f.requests.slice(0, 2));
  for (const r of someRequests) await call("POST", `/request/${r.id}/examples`, { name: "ok", status: 200, method: "GET", url: r.url });

  const results = { firstRender: [], search: [], expand: [], memory: [] };
  for (let run = 0; run < RUNS; run++) {
    const context = await stack.browser.newContext({ viewport: { width: 1400, height: 900 } });
    await context.addInitScript(sessionInitScript("tok-bench"));
    // The moment the tree's answer has arrived, and the first painted frame with rows after it.
    await context.addInitScript(() => {
      window.__bench = {};
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) if (/\/workspaces\/\d+$/.test(e.name)) window.__bench.treeAt ??= e.responseEnd;
      }).observe({ type: "resource", buffered: true });
      const watch = () => {
        if (document.querySelector('[role="tree"] [role="treeitem"]')) {
          requestAnimationFrame(() => requestAnimationFrame(() => (window.__bench.paintedAt = performance.now())));
          return;
        }
        requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/`);
    await page.waitForFunction(() => window.__bench.paintedAt && window.__bench.treeAt);
    results.firstRender.push(await page.evaluate(() => window.__bench.paintedAt - window.__bench.treeAt));

    // Open the project, then time the folder of 1,000 requests opening.
    await page.getByRole("treeitem", { name: "Large API" }).click();
    await page.getByRole("treeitem", { name: "Big folder" }).waitFor();
    results.expand.push(
      await page.evaluate(
        () =>
          new Promise((resolve) => {
            const row = [...document.querySelectorAll('[role="treeitem"]')].find((r) => r.getAttribute("aria-label") === "Big folder");
            const start = performance.now();
            row.querySelector("button").click();
            const check = () =>
              document.querySelector('[role="treeitem"][aria-label="Request 0"]')
                ? requestAnimationFrame(() => resolve(performance.now() - start))
                : requestAnimationFrame(check);
            check();
          }),
      ),
    );

    // One keystroke in the search box to the filtered tree painted.
    const search = page.getByLabel("Search collection");
    await search.fill("Request 999");
    await page.waitForTimeout(200);
    results.search.push(
      await page.evaluate(
        () =>
          new Promise((resolve) => {
            const input = document.querySelector('input[aria-label="Search collection"]');
            const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
            const start = performance.now();
            setter.call(input, "Request 9999");
            input.dispatchEvent(new Event("input", { bubbles: true }));
            const check = () =>
              document.querySelector('[role="treeitem"][aria-label="Request 9999"]') &&
              !document.querySelector('[role="treeitem"][aria-label="Request 999"]')
                ? requestAnimationFrame(() => resolve(performance.now() - start))
                : requestAnimationFrame(check);
            check();
          }),
      ),
    );
    const memory = await pageMemory(context, page);
    results.memory.push(memory.heapMb);
    results.nodes = memory.nodes;
    await context.close();
  }
  console.log(`workspace: ${REQUESTS} requests in ${FOLDERS} folders (one of ${BIG}), ${someRequests.length} examples; ${RUNS} runs, Chromium`);
  console.log(`first render after the tree's answer (ms): ${fmt(results.firstRender)}   target <= 300`);
  console.log(`search keystroke to filtered tree (ms):    ${fmt(results.search)}   target <= 50`);
  console.log(`expand a folder of ${BIG} requests (ms):     ${fmt(results.expand)}   target <= 100`);
  console.log(`page JavaScript heap in use (MB):          ${fmt(results.memory)}   DOM nodes ${results.nodes}`);
} finally {
  await stack.stop();
}
