// The large workspace of the sidebar benchmarks and the in-page measurements they share.

export const FOLDERS = 500;
export const REQUESTS = 10_000;
export const BIG = 1_000;

/** A collection of REQUESTS requests in FOLDERS folders; the first folder holds BIG. */
export function largeCollection() {
  const item = [];
  let made = 0;
  const rest = REQUESTS - BIG;
  for (let f = 0; f < FOLDERS; f++) {
    const count = f === 0 ? BIG : Math.floor(rest / (FOLDERS - 1)) + (f <= rest % (FOLDERS - 1) ? 1 : 0);
    const requests = [];
    for (let r = 0; r < count; r++, made++) {
      requests.push({ name: `Request ${made}`, request: { method: r % 3 ? "GET" : "POST", url: `https://api.test/items/${made}` } });
    }
    item.push({ name: f === 0 ? "Big folder" : `Folder ${f}`, item: requests });
  }
  return { info: { name: "Large API" }, item };
}

/** Imports the collection into `workspaceId` and gives some requests an example. */
export async function seedLargeWorkspace(apiBaseUrl, token, workspaceId) {
  const call = (method, path, body) =>
    fetch(`${apiBaseUrl}${path}`, {
      method,
      headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
      body: body === undefined ? undefined : JSON.stringify(body),
    }).then((r) => r.json());
  await call("POST", `/workspace/${workspaceId}/import`, largeCollection());
  const tree = (await call("GET", `/workspaces/${workspaceId}`)).data;
  const project = tree.projects?.[0] ?? tree.workspace?.projects?.[0];
  const some = project.folders.slice(1, 50).flatMap((f) => f.requests.slice(0, 2));
  for (const r of some) await call("POST", `/request/${r.id}/examples`, { name: "ok", status: 200, method: "GET", url: r.url });
  return some.length;
}

// Installed before the page's own scripts: the time the tree's answer arrived and the
// first painted frame with tree rows after it.
export const WATCH_FIRST_RENDER = `
  window.__bench = {};
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) if (/\\/workspaces\\/\\d+$/.test(e.name)) window.__bench.treeAt ??= e.responseEnd;
  }).observe({ type: "resource", buffered: true });
  const watch = () => {
    if (document.querySelector('[role="tree"] [role="treeitem"]')) {
      requestAnimationFrame(() => requestAnimationFrame(() => (window.__bench.paintedAt = performance.now())));
      return;
    }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
`;

// Each resolves (through `done`) with milliseconds until the change is painted.
export const MEASURE_EXPAND = `
  const done = arguments[arguments.length - 1];
  const row = [...document.querySelectorAll('[role="treeitem"]')].find((r) => r.getAttribute("aria-label") === "Big folder");
  const start = performance.now();
  row.querySelector("button").click();
  const check = () =>
    document.querySelector('[role="treeitem"][aria-label="Request 0"]')
      ? requestAnimationFrame(() => done(performance.now() - start))
      : requestAnimationFrame(check);
  check();
`;

export const MEASURE_SEARCH = `
  const done = arguments[arguments.length - 1];
  const input = document.querySelector('input[aria-label="Search collection"]');
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
  const type = (text) => {
    setter.call(input, text);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  };
  type("Request 999");
  setTimeout(() => {
    const start = performance.now();
    type("Request 9999");
    const check = () =>
      document.querySelector('[role="treeitem"][aria-label="Request 9999"]') &&
      !document.querySelector('[role="treeitem"][aria-label="Request 999"]')
        ? requestAnimationFrame(() => done(performance.now() - start))
        : requestAnimationFrame(check);
    check();
  }, 300);
`;

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
export const fmt = (xs) => `min ${Math.min(...xs).toFixed(1)}  median ${median(xs).toFixed(1)}  max ${Math.max(...xs).toFixed(1)}`;
