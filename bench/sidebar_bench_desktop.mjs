// The sidebar benchmark in the desktop window: the same large workspace, driven through
// WebKitWebDriver. Run by hand after a test build (KOBU_TEST_BUILD=ON, mode "test"):
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- \
//     sh -c 'echo -n x | gnome-keyring-daemon --unlock --components=secrets; node bench/sidebar_bench_desktop.mjs'
// with a throwaway HOME and XDG directories, as scripts/e2e.sh sets them.
import { readFileSync } from "node:fs";
import { startDesktopWithStandin } from "../tests/e2e/lib/desktop_standin.mjs";
import { until } from "../tests/e2e/lib/webdriver.mjs";
import { BIG, FOLDERS, MEASURE_EXPAND, MEASURE_SEARCH, REQUESTS, WATCH_FIRST_RENDER, fmt, seedLargeWorkspace } from "./lib/large_workspace.mjs";

const RUNS = Number(process.env.RUNS ?? 5);
const MOBILE = "09120000098";

function processTreeMemory(rootPid) {
  const all = [rootPid];
  for (let i = 0; i < all.length; i++) {
    try {
      all.push(...readFileSync(`/proc/${all[i]}/task/${all[i]}/children`, "utf8").trim().split(/\s+/).filter(Boolean).map(Number));
    } catch {
      // gone
    }
  }
  let rss = 0;
  let pss = 0;
  for (const pid of all) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return { rssMb: rss / 1024, pssMb: pss / 1024 };
}

const stack = await startDesktopWithStandin({
  seed: { users: [{ mobile: MOBILE, name: "Bench" }], workspaces: [{ name: "Large", owner: MOBILE }] },
});
try {
  const { session, log, standin } = stack;
  const text = () => session.execute("return document.body ? document.body.innerText : '';");
  await until("the sign-in screen", async () => (await text()).includes("Sign in to your account"), 30000);
  await session.cmd("POST", `/element/${await session.findElement('input[placeholder="Phone number"]')}/value`, { text: MOBILE });
  await session.cmd("POST", `/element/${await session.findElement('button[type="submit"]')}/click`, {});
  const line = await until("the code", () => log.findLast((l) => l.startsWith(`sign-in code for ${MOBILE}: `)));
  await until("the code step", async () => (await text()).includes("Enter the 6-digit code"));
  await session.cmd("POST", `/element/${await session.findElement('input[autocomplete="one-time-code"]')}/value`, { text: line.split(": ")[1] });
  await session.cmd("POST", `/element/${await session.findElement('button[type="submit"]')}/click`, {});
  await until("the workspace screen", async () => (await text()).includes("Large"));
  // A second token for the same member, so the benchmark can seed through the service.
  await fetch(`${standin.origin}/__test/seed`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ users: [{ mobile: MOBILE, token: "tok-bench-desk" }] }),
  });
  const list = await fetch(`${standin.apiBaseUrl}/workspaces`, { headers: { Authorization: "Bearer tok-bench-desk" } }).then((r) => r.json());
  const workspaceId = (list.data.workspaces ?? list.data)[0].id;
  const examples = await seedLargeWorkspace(standin.apiBaseUrl, "tok-bench-desk", workspaceId);
  const origin = await session.execute("return location.origin;");

  const results = { firstRender: [], search: [], expand: [], rss: [], pss: [] };
  for (let i = 0; i < RUNS; i++) {
    await session.navigate(`${origin}/index.html`);
    const early = await session.execute(`if (document.querySelector('[role="tree"] [role="treeitem"]')) return true; ${WATCH_FIRST_RENDER}; return false;`);
    // Service calls travel through the back end here, so the page has no timing of the
    // tree's answer: the figure is from the start of the page to the tree painted.
    await until("the tree", () => session.execute("return !!(window.__bench && window.__bench.paintedAt);"), 60000);
    if (!early) results.firstRender.push(await session.execute("return window.__bench.paintedAt;"));
    await session.execute(`[...document.querySelectorAll('[role="treeitem"]')].find((r) => r.getAttribute("aria-label") === "Large API").click();`);
    await until("the big folder", () => session.execute(`return !!document.querySelector('[role="treeitem"][aria-label="Big folder"]');`));
    results.expand.push(await session.executeAsync(MEASURE_EXPAND));
    results.search.push(await session.executeAsync(MEASURE_SEARCH));
    const memory = processTreeMemory(stack.driver.child.pid);
    results.rss.push(memory.rssMb);
    results.pss.push(memory.pssMb);
  }
  console.log(`workspace: ${REQUESTS} requests in ${FOLDERS} folders (one of ${BIG}), ${examples} examples; ${RUNS} runs, desktop window`);
  console.log(`page start to the tree painted (ms):       ${results.firstRender.length ? fmt(results.firstRender) : "n/a"}`);
  console.log(`search keystroke to filtered tree (ms):    ${fmt(results.search)}   target <= 50`);
  console.log(`expand a folder of ${BIG} requests (ms):     ${fmt(results.expand)}   target <= 100`);
  console.log(`all processes of the app, RSS (MB):        ${fmt(results.rss)}`);
  console.log(`all processes of the app, PSS (MB):        ${fmt(results.pss)}`);
} finally {
  await stack.stop();
}
