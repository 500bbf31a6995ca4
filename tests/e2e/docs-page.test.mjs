// The generated documentation page opened from a file in Debian's Chromium: markup in
// every text stays text, the filter, the token and "Try it out" against the local test
// server (which answers CORS), the page switches, and that nothing but an optional web
// font is loaded from outside. The page text comes from the front end's own generator,
// loaded through Vite.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { launchChromium } from "./lib/browser_harness.mjs";
import { startHttpTestServer } from "./lib/send_page.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const uiDir = join(root, "ui");
const artifacts = join(root, "tests", "e2e", "artifacts");
const requireFromUi = createRequire(join(uiDir, "package.json"));

const PROBE = "</script><img src=x onerror=\"window.__hit=(window.__hit||0)+1;alert(1)\"><!--'\"`\u2028\u2029{{a.b}}";

let generator;
let defaults;
let browser;
let server;
let dir;

before(async () => {
  const { runnerImport } = await import(requireFromUi.resolve("vite"));
  const load = async (file) => (await runnerImport(join(uiDir, file), { root: uiDir, configFile: false, logLevel: "error" })).module;
  generator = {
    ...(await load("features/docs/documentation_html.ts")),
    buildDocumentationModel: (await load("features/docs/documentation_model.ts")).buildDocumentationModel,
  };
  defaults = (await load("features/docs/docs_config.ts")).defaultDocsConfig;
  browser = await launchChromium();
  server = await startHttpTestServer();
  dir = mkdtempSync(join(tmpdir(), "kobu-docs-"));
  mkdirSync(artifacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

const request = (id, fields) => ({ id, order: id, method: "GET", url: "/", examples: [], ...fields });

function shopProject() {
  return {
    id: 1,
    name: "Shop",
    color: "",
    environments: [
      { id: 1, name: "host", value: server.origin },
      { id: 2, name: "api.key", value: "/seen" },
    ],
    folders: [
      {
        id: 10,
        name: "Echo",
        children: [],
        requests: [
          request(1, {
            name: "Echo get",
            url: "{{host}}/seen?cors=1&a=1",
            params: JSON.stringify([{ key: "a", value: "", description: "first" }]),
            headers: JSON.stringify([{ key: "X-Trace", value: "" }]),
          }),
          request(2, { name: "Echo post", method: "POST", url: "{{host}}/seen?cors=1", body: '{"name":"Ann"}' }),
          request(3, { name: "Dotted variable", url: "{{host}}{{api.key}}?cors=1" }),
          request(4, { name: "Delete with body", method: "DELETE", url: "{{host}}/seen?cors=1", body: '{"x":1}' }),
          request(5, { name: "Unknown placeholder", url: "{{ host }}/seen" }),
          request(6, { name: "Closed port", url: "http://127.0.0.1:9/seen" }),
        ],
      },
      { id: 11, name: "Accounts", children: [], requests: [request(7, { name: "List accounts", url: "{{host}}/accounts" })] },
    ],
  };
}

/** Writes the page of `project` and opens it; fails the test on any dialog or page error. */
async function openPage(project, patch = {}, fontBase = "") {
  const config = { ...defaults, projectName: project.name, ...patch };
  const html = generator.documentationPage(generator.buildDocumentationModel(project, config), config, fontBase);
  const file = join(dir, `${Math.random().toString(36).slice(2)}.html`);
  writeFileSync(file, html);
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  const problems = [];
  const requests = [];
  page.on("dialog", (d) => {
    problems.push(`dialog: ${d.message()}`);
    void d.dismiss();
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("request", (r) => requests.push(r.url()));
  await page.goto(pathToFileURL(file).href);
  await page.waitForFunction(() => document.title.endsWith(" - Kobu Engine"));
  return { page, problems, requests, html };
}

describe("the documentation page in Chromium", () => {
  it("shows markup, quotes, backticks and line separators in every text as text, and runs none of it", async () => {
    const project = {
      id: 1,
      name: PROBE,
      color: "",
      environments: [{ id: 1, name: PROBE, value: PROBE }],
      folders: [
        {
          id: 10,
          name: PROBE,
          children: [{ id: 11, name: PROBE, children: [], requests: [request(2, { name: PROBE, method: PROBE, url: PROBE })] }],
          requests: [
            request(1, {
              name: PROBE,
              method: "POST",
              url: `/x/${PROBE}`,
              params: JSON.stringify([{ key: PROBE, value: PROBE, description: PROBE }]),
              headers: JSON.stringify([{ key: PROBE, value: PROBE }]),
              body: JSON.stringify({ [PROBE]: PROBE }),
              examples: [{ id: 1, url: "", response: JSON.stringify({ [PROBE]: [PROBE, 1, true, null] }) }],
            }),
          ],
        },
      ],
    };
    const { page, problems } = await openPage(project, {
      tagline: PROBE,
      heroTitle: PROBE,
      heroDescription: PROBE,
      baseUrl: PROBE,
      logoText: PROBE,
      showLiveTest: true,
    });
    try {
      assert.equal(await page.title(), `${PROBE} - Kobu Engine`);
      assert.equal(await page.textContent(".brand-name"), PROBE);
      assert.equal(await page.textContent("#land-config-title"), PROBE);
      assert.equal(await page.textContent(".config-card-value >> nth=1"), PROBE);
      assert.deepEqual(await page.$$eval(".section-tag", (n) => n.map((e) => e.textContent)), [PROBE, `${PROBE} / ${PROBE}`]);
      // Drive everything that places text: open each card, test mode, filter, execute.
      for (const id of ["ep-0-0", "ep-1-0"]) {
        await page.click(`#sidebar-link-${id}`);
        await page.click(`#btn-try-${id}`);
        if (id === "ep-0-0") await page.fill(`#endpoint-card-${id} .p-input >> nth=0`, PROBE);
        await page.click(`#btn-exec-${id}`);
        await page.waitForFunction((i) => !document.getElementById(`res-status-${i}`).textContent.startsWith("Sending"), id);
      }
      await page.fill("#api-search", PROBE);
      await page.click("#auth-trigger-btn");
      await page.fill("#auth-token-input", PROBE);
      await page.click(".btn-mdl.save");
      assert.equal(await page.$$eval("img", (n) => n.length), 0);
      assert.equal(await page.evaluate(() => window.__hit), undefined);
      assert.deepEqual(problems, []);
    } finally {
      await page.close();
    }
  });

  it("filters endpoints by path or name, keeping group headers", async () => {
    const { page, problems } = await openPage(shopProject());
    try {
      const visible = () => page.$$eval(".sw-item", (n) => n.filter((e) => e.style.display !== "none").map((e) => e.querySelector(".sw-summary").textContent));
      await page.fill("#api-search", "ACCOUNTS");
      assert.deepEqual(await visible(), ["List accounts"]);
      assert.equal(await page.$$eval(".sb-ep-item", (n) => n.filter((e) => e.style.display !== "none").length), 1);
      assert.equal(await page.$$eval(".sb-folder-hd", (n) => n.length), 2);
      await page.fill("#api-search", "{{api.key}}");
      assert.deepEqual(await visible(), ["Dotted variable"]);
      await page.fill("#api-search", "");
      assert.equal((await visible()).length, 7);
      assert.deepEqual(problems, []);
    } finally {
      await page.close();
    }
  });

  it("tries requests against a local server: variables, parameter inputs, the token, the body and the failure lines", async () => {
    const { page, problems } = await openPage(shopProject(), { showLiveTest: true });
    const execute = async (id) => {
      await page.click(`#btn-exec-${id}`);
      await page.waitForFunction((i) => !document.getElementById(`res-status-${i}`).textContent.startsWith("Sending"), id);
      return {
        status: await page.textContent(`#res-status-${id}`),
        body: await page.textContent(`#pre-res-${id}`),
      };
    };
    const echo = (result) => {
      assert.ok(result.body, JSON.stringify(result));
      const seen = JSON.parse(result.body);
      return { method: seen.method, target: seen.target, headers: seen.requestHeaders, body: seen.text };
    };
    try {
      await page.click("#sidebar-link-ep-0-0");
      await page.click("#btn-try-ep-0-0");
      assert.equal(await page.textContent("#btn-try-ep-0-0"), "Cancel Sandbox");
      await page.fill('#endpoint-card-ep-0-0 [data-param-name="a"]', "2");
      await page.fill('#endpoint-card-ep-0-0 [data-param-name="X-Trace"]', "t-1");
      await page.click("#auth-trigger-btn");
      await page.fill("#auth-token-input", "  tok-1  ");
      await page.click(".btn-mdl.save");
      assert.equal((await page.textContent("#auth-trigger-btn")).trim(), "Authorized");
      let result = await execute("ep-0-0");
      assert.match(result.status, /^200 OK \(\d+ms\)$/);
      let seen = echo(result);
      assert.equal(seen.target, "/seen?cors=1&a=1&a=2");
      assert.equal(seen.headers["x-trace"], "t-1");
      assert.equal(seen.headers.authorization, "Bearer tok-1");
      assert.equal(seen.headers["content-type"], "application/json");

      // A token typed with its prefix is sent unchanged; an empty one removes it.
      await page.click("#auth-trigger-btn");
      await page.fill("#auth-token-input", "Bearer tok-2");
      await page.click(".btn-mdl.save");
      assert.equal(echo(await execute("ep-0-0")).headers.authorization, "Bearer tok-2");
      await page.click("#auth-trigger-btn");
      await page.fill("#auth-token-input", "");
      await page.click(".btn-mdl.save");
      assert.equal(echo(await execute("ep-0-0")).headers.authorization, undefined);

      await page.click("#sidebar-link-ep-0-1");
      await page.click("#btn-try-ep-0-1");
      await page.fill("#editor-req-ep-0-1", '{ "name": "Bo",\n "n": 2 }');
      seen = echo(await execute("ep-0-1"));
      assert.equal(seen.method, "POST");
      assert.equal(seen.body, '{"name":"Bo","n":2}');
      await page.fill("#editor-req-ep-0-1", "{ nope");
      result = await execute("ep-0-1");
      assert.equal(result.status, "Malformed Input JSON Body");
      assert.match(result.body, /^JSON Parsing Syntax Exception: /);

      await page.click("#sidebar-link-ep-0-2");
      await page.click("#btn-try-ep-0-2");
      assert.equal(echo(await execute("ep-0-2")).target, "/seen?cors=1");

      await page.click("#sidebar-link-ep-0-3");
      await page.click("#btn-try-ep-0-3");
      seen = echo(await execute("ep-0-3"));
      assert.equal(seen.method, "DELETE");
      assert.equal(seen.body, "");

      await page.click("#sidebar-link-ep-0-4");
      await page.click("#btn-try-ep-0-4");
      // Spaces inside the braces match no variable; from a file the rest resolves to a
      // file address, which fetch refuses.
      result = await execute("ep-0-4");
      assert.equal(result.status, "Network Pipeline Failure");

      await page.click("#sidebar-link-ep-0-5");
      await page.click("#btn-try-ep-0-5");
      result = await execute("ep-0-5");
      assert.equal(result.status, "Network Pipeline Failure");
      assert.match(result.body, /^Fetch pipeline system error details: /);
      await page.screenshot({ path: join(artifacts, "docs-page-try-it-out.png") });
      assert.deepEqual(problems, []);
    } finally {
      await page.close();
    }
  });

  it("follows the switches: no console, no variables and no Authorize button when they are off", async () => {
    const off = await openPage(shopProject(), { showLiveTest: false, showEnvVars: false, showAuth: false, showIntro: false });
    try {
      await off.page.click("#sidebar-link-ep-0-1");
      assert.equal(await off.page.$$eval(".btn-try, .btn-execute, .p-input, .payload-editor", (n) => n.length), 0);
      assert.equal(await off.page.$$eval(".config-card", (n) => n.length), 0);
      assert.equal(await off.page.$("#auth-trigger-btn"), null);
      assert.equal(await off.page.$(".landing-hero"), null);
      assert.equal(off.html.includes(server.origin), false);
      assert.deepEqual(off.problems, []);
    } finally {
      await off.page.close();
    }
    const on = await openPage(shopProject(), { showLiveTest: true, showEnvVars: true });
    try {
      assert.equal(await on.page.$$eval(".btn-try", (n) => n.length), 7);
      assert.deepEqual(await on.page.$$eval(".config-card-hd", (n) => n.map((e) => e.textContent)), ["host", "api.key"]);
      await on.page.screenshot({ path: join(artifacts, "docs-page-landing.png") });
    } finally {
      await on.page.close();
    }
  });

  it("loads nothing from outside but the web-font sheet, and renders without it", async () => {
    const { page, problems, requests } = await openPage(shopProject(), { showLiveTest: true }, "https://fonts.kobu.invalid");
    try {
      await page.waitForLoadState("load");
      const outside = requests.filter((url) => !url.startsWith("file:"));
      assert.ok(outside.every((url) => url.startsWith("https://fonts.kobu.invalid/")), outside.join(", "));
      assert.equal(await page.$$eval("script[src]", (n) => n.length), 0);
      assert.equal(await page.$$eval(".sw-item", (n) => n.length), 7);
      assert.equal(await page.textContent("#project-title"), "Shop");
      assert.deepEqual(problems.filter((p) => !p.includes("fonts.kobu.invalid")), []);
    } finally {
      await page.close();
    }
  });
});
