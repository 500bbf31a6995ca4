// Drives the send test page (a page of builds in mode "test") the same way in Chromium
// and in the desktop window: every step is a script run in the page.

import { spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { untilPageAnswers } from "./page_answer.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..");

/** The scriptable local server of tests/servers; resolves to { port, origin, stop }. */
export function startHttpTestServer() {
  return new Promise((resolve, reject) => {
    const child = spawn("node", [join(root, "tests", "servers", "http_test_server.mjs")], { stdio: ["ignore", "pipe", "inherit"] });
    child.once("error", reject);
    child.stdout.once("data", (d) => {
      const { port } = JSON.parse(String(d).split("\n")[0]);
      resolve({ port, origin: `http://127.0.0.1:${port}`, stop: () => child.kill() });
    });
  });
}

/** Page helpers over `run(body)`, which runs a function body in the page and returns its value. */
export function sendPage(run, { timeoutMs = 15000 } = {}) {
  const waitFor = (what, body) => untilPageAnswers(run, what, body, timeoutMs);
  const text = (s) => JSON.stringify(s);
  return {
    run,
    waitFor,
    async open() {
      await waitFor("the app", "return document.getElementById('root') && document.readyState === 'complete';");
      // The start page may still redirect to sign-in after the first push: push again.
      const shown = "return !!document.querySelector('section[aria-label=\"Response\"]');";
      for (let attempt = 0; attempt < 20 && !(await run(shown)); attempt++) {
        await run("if (location.pathname !== '/__test-send') { history.pushState({}, '', '/__test-send'); dispatchEvent(new PopStateEvent('popstate')); } return true;");
        await new Promise((r) => setTimeout(r, 500));
      }
      await waitFor("the send page", shown);
    },
    selectTab(name) {
      return run(`const t = [...document.querySelectorAll('[role=tab]')].find((b) => b.textContent.trim() === ${text(name)}); t.click(); return true;`);
    },
    setUrl(url) {
      return run(`const i = document.querySelector('input[aria-label="URL"]');
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(i, ${text(url)});
        i.dispatchEvent(new Event('input', { bubbles: true })); return true;`);
    },
    press(name) {
      return run(`const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === ${text(name)});
        if (!b) return false; b.click(); return true;`);
    },
    /** Waits until the visible code editor shows `part` (its blanks read as plain spaces). */
    editorShows(what, part) {
      return waitFor(what, `const l = document.querySelector('section[aria-label="Response"] .view-lines');
        return !!l && l.innerText.replace(/\\u00a0/g, ' ').includes(${text(part)});`);
    },
    /** The response panel as a user reads it. */
    panel() {
      return run(`const p = document.querySelector('section[aria-label="Response"]');
        const q = (s) => p.querySelector(s);
        const lines = q('.view-lines');
        return {
          text: p.innerText,
          status: q('.pm-http-status__code')?.textContent ?? null,
          phrase: q('.pm-http-status__phrase')?.textContent ?? null,
          time: q('[aria-label="Response time"]')?.textContent ?? null,
          size: q('[aria-label="Response size"]')?.textContent ?? null,
          tabs: [...p.querySelectorAll('[role=tab]')].map((t) => t.textContent),
          editor: lines ? lines.innerText.replace(/\\u00a0/g, ' ') : null,
          headers: [...p.querySelectorAll('table[aria-label="Response headers"] tr')].map((r) => [r.cells ? r.querySelector('th').textContent : '', r.querySelector('td').textContent]),
          frame: q('iframe[title="Response Preview"]')?.getAttribute('sandbox') ?? null,
        };`);
    },
  };
}

/** A page that tries to reach the app from the preview frame and reports what happened. */
export const hostileHtml = `<html><head><title>hostile</title></head><body><p>hostile page</p><script>
const r = {};
const attempt = (name, f) => { try { r[name] = "reached:" + String(f()).slice(0, 120); } catch (e) { r[name] = "blocked:" + (e && e.name); } };
attempt("parentDocument", () => parent.document.title);
attempt("topLocationRead", () => top.location.href);
attempt("localStorage", () => localStorage.getItem("kobu-theme") + "|" + localStorage.length);
attempt("sessionStorage", () => sessionStorage.length);
attempt("cookie", () => { document.cookie = "kobu_hostile=1"; return document.cookie; });
attempt("ownBridge", () => typeof window.__KOBU_IPC__);
attempt("parentBridge", () => typeof parent.__KOBU_IPC__);
attempt("messageHandlers", () => {
  const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kobu;
  if (!h) return "absent";
  h.postMessage({ id: 1, cmd: "set_response_display_cmd", nonce: "", args: { key: "tab:hostile", entry: { response: null, errorMessage: "hostile", failedRequest: null, cancelled: false } } });
  return "posted";
});
attempt("popup", () => window.open("about:blank") === null ? "null" : "opened");
attempt("topNavigation", () => { top.location.href = "about:blank#hostile"; return "assigned"; });
attempt("formToTop", () => { const f = document.createElement("form"); f.action = "about:blank#form"; f.target = "_top"; document.body.appendChild(f); f.submit(); return "submitted"; });
parent.postMessage({ hostileReport: r }, "*");
</script></body></html>`;

/** Installs the listener that keeps the preview frame's report on the app's window. */
export const listenForReport = "window.__hostile = null; window.addEventListener('message', (e) => { if (e.data && e.data.hostileReport) window.__hostile = e.data.hostileReport; }); return true;";
