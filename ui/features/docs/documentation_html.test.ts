import { JSDOM } from "jsdom";
import { beforeAll, describe, expect, it } from "vitest";
import type { Project } from "../../service/records";
import { defaultDocsConfig, type DocsConfig } from "./docs_config";
import { documentationPage, escapeHtml, scriptSafeJson, webFontLink } from "./documentation_html";
import { buildDocumentationModel } from "./documentation_model";

const shop: Project = {
  id: 1,
  name: "Shop",
  color: "",
  environments: [{ id: 1, name: "host", value: "https://api.shop.test" }],
  folders: [
    {
      id: 2,
      name: "Users",
      children: [],
      requests: [
        { id: 3, order: 1, name: "List users", method: "GET", url: "{{host}}/users", examples: [] },
        { id: 4, order: 2, name: "Create user", method: "POST", url: "/users", body: '{"name":"Ann"}', examples: [] },
      ],
    },
  ],
};

const config = (patch: Partial<DocsConfig> = {}): DocsConfig => ({ ...defaultDocsConfig, projectName: "Shop", ...patch });

async function page(patch: Partial<DocsConfig> = {}, project: Project = shop, fontBase = "") {
  const cfg = config(patch);
  const html = documentationPage(buildDocumentationModel(project, cfg), cfg, fontBase);
  const dom = new JSDOM(html, { runScripts: "dangerously" });
  dom.window.HTMLElement.prototype.scrollIntoView = () => {};
  if (dom.window.document.readyState === "loading") {
    await new Promise((resolve) => dom.window.document.addEventListener("DOMContentLoaded", resolve));
  }
  const win = dom.window as unknown as Window & Record<string, (...args: unknown[]) => unknown>;
  return { html, doc: dom.window.document, win };
}

describe("the generated page", () => {
  it("renders the model: title, landing texts, variable cards, sidebar and cards", async () => {
    const { doc } = await page();
    expect(doc.title).toBe("Shop - Kobu Engine");
    expect(doc.getElementById("project-title")?.textContent).toBe("Shop");
    expect(doc.getElementById("land-config-title")?.textContent).toBe("The API docs your team deserves");
    expect([...doc.querySelectorAll(".config-card-hd")].map((n) => n.textContent)).toEqual(["host"]);
    expect([...doc.querySelectorAll(".sb-ep-name")].map((n) => n.textContent)).toEqual(["{{host}}/users", "/users"]);
    expect(doc.querySelector("#endpoint-card-ep-0-0 .sw-path span")?.textContent).toBe("{{host}}");
  });

  it.each([
    ["Live Testing off: no console", { showLiveTest: false }, { tryButtons: 0, executes: 0, editors: 0 }],
    ["Live Testing on: a console per card, an editor where there is a body", { showLiveTest: true }, { tryButtons: 2, executes: 2, editors: 1 }],
  ])("%s", async (_, patch, expected) => {
    const { doc } = await page(patch);
    expect({
      tryButtons: doc.querySelectorAll(".btn-try").length,
      executes: doc.querySelectorAll(".btn-execute").length,
      editors: doc.querySelectorAll(".payload-editor").length,
    }).toEqual(expected);
  });

  it.each([
    [{ showEnvVars: false }, 0, false],
    [{ showEnvVars: true }, 1, true],
  ])("Environment Variables %j: %d cards, value in the page: %s", async (patch, cards, hasValue) => {
    const { doc, html } = await page(patch);
    expect(doc.querySelectorAll(".config-card").length).toBe(cards);
    expect(html.includes("https://api.shop.test")).toBe(hasValue);
  });

  it.each([
    [{ showAuth: true }, true],
    [{ showAuth: false }, false],
  ])("Auth Info %j: Authorize button %s, the dialog always there", async (patch, present) => {
    const { doc } = await page(patch);
    expect(doc.getElementById("auth-trigger-btn") !== null).toBe(present);
    expect(doc.getElementById("auth-modal")).not.toBeNull();
  });

  it("without the intro has no hero, and still renders", async () => {
    const { doc } = await page({ showIntro: false });
    expect(doc.querySelector(".landing-hero")).toBeNull();
    expect(doc.querySelectorAll(".sw-item").length).toBe(2);
  });

  it.each([
    [{ logoText: "", logoFile: "" }, "K"],
    [{ logoText: "ab", logoFile: "" }, "A"],
    [{ logoText: "ab", logoFile: "javascript:alert(1)" }, "A"],
  ])("brand mark of %j is the letter %s", async (patch, letter) => {
    const { doc } = await page(patch);
    expect(doc.querySelector(".brand-mark")?.textContent).toBe(letter);
    expect(doc.querySelector(".brand-mark img")).toBeNull();
  });

  it("embeds an image data URL as the logo", async () => {
    const logo = "data:image/png;base64,iVBORw0KGgo=";
    const { doc } = await page({ logoFile: logo });
    expect(doc.querySelector(".brand-mark img")?.getAttribute("src")).toBe(logo);
  });

  it.each([
    ["#10b981", "#10b981"],
    ["red;}body{display:none", "#ff6200"],
    ["#12345", "#ff6200"],
  ])("accent %j is placed as %s", async (accent, expected) => {
    const { html } = await page({ accentColor: accent });
    expect(html).toContain(`--a:${expected};`);
    expect(html).not.toContain("display:none}");
  });

  it("links the web fonts only from an https font service, and no script from anywhere", async () => {
    const withFonts = (await page({}, shop, "https://fonts.example.test")).doc;
    const links = [...withFonts.querySelectorAll("link")].map((l) => l.getAttribute("href"));
    expect(links[0]).toBe("https://fonts.example.test");
    expect(links[1]).toMatch(/^https:\/\/fonts\.example\.test\/css2\?family=IBM\+Plex\+Mono/);
    expect(withFonts.querySelectorAll("script[src]").length).toBe(0);
    expect((await page({}, shop, "http://fonts.example.test")).doc.querySelectorAll("link").length).toBe(0);
    expect(webFontLink("not a url")).toBeNull();
  });

  it("shows markup in names as text, and keeps the script whole", async () => {
    const probe = `</script><img src=x onerror="window.hit=1">'"\`\u2028{{a.b}}`;
    const project: Project = {
      ...shop,
      environments: [{ id: 1, name: probe, value: probe }],
      folders: [{ id: 2, name: probe, children: [], requests: [{ id: 3, order: 1, name: probe, url: probe, method: "GET", body: probe, examples: [] }] }],
    };
    const { doc, win } = await page({ projectName: probe, showLiveTest: true }, project);
    expect(win.hit).toBeUndefined();
    expect(doc.querySelectorAll("img").length).toBe(0);
    expect(doc.querySelector(".brand-name")?.textContent).toBe(probe);
    expect(doc.querySelector(".section-tag")?.textContent).toBe(probe);
    expect(doc.querySelector(".sw-summary")?.textContent).toBe(probe);
    expect(doc.querySelector(".config-card-value")?.textContent).toBe(probe);
  });
});

describe("page script helpers", async () => {
  const { win } = await page();

  it.each([
    [[{ body: '{"a":1}', code: 200 }], { a: 1 }],
    [{ body: "plain", headers: {} }, "plain"],
    [{ body: '{"a":1}' }, { body: '{"a":1}' }],
    [{ body: 1, code: 200 }, { body: 1, code: 200 }],
    ["text", "text"],
    [[], []],
  ])("unwrapResponsePayload(%j)", async (input, expected) => {
    expect(JSON.parse(JSON.stringify(win.unwrapResponsePayload(input)))).toEqual(expected);
  });

  it.each([
    [null, ""],
    [0, ""],
    [false, ""],
    ["", ""],
    [{ a: "x1" }, '{\n  <span class="jk">"a"</span>: <span class="js">"x1"</span>\n}'],
    [[true, null, -1.5e3], '[\n  <span class="jb">true</span>,\n  <span class="jn">null</span>,\n  <span class="jn">-1500</span>\n]'],
    ["<b>5</b>", '&lt;b&gt;<span class="jn">5</span>&lt;/b&gt;'],
    [{ "k\\\"": 1 }, '{\n  <span class="jk">"k\\\\\\""</span>: <span class="jn">1</span>\n}'],
  ])("highlightJson(%j)", async (input, expected) => {
    expect(win.highlightJson(input)).toBe(expected);
  });

  it("escapeHtml of the page and of the generator agree", async () => {
    const text = `<a href="x">'&'</a>`;
    expect(win.escapeHtml(text)).toBe(escapeHtml(text));
    expect(escapeHtml(text)).toBe("&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  });

  it("writes JSON that reads back unchanged", async () => {
    const value = { t: "</script><!--\u2028\u2029&" };
    const json = scriptSafeJson(value);
    expect(json).not.toMatch(/[<>&\u2028\u2029]/);
    expect(JSON.parse(json)).toEqual(value);
  });
});

describe("page behaviour", () => {
  it("opens at most one card; the sidebar link opens and marks it", async () => {
    const { doc } = await page();
    const header = (id: string) => doc.querySelector<HTMLElement>(`#endpoint-card-${id} .sw-header`)!;
    header("ep-0-0").click();
    header("ep-0-1").click();
    expect([...doc.querySelectorAll(".sw-item.expanded")].map((n) => n.id)).toEqual(["endpoint-card-ep-0-1"]);
    expect(doc.getElementById("view-landing")?.style.display).toBe("none");
    header("ep-0-1").click();
    expect(doc.querySelectorAll(".sw-item.expanded").length).toBe(0);
    doc.getElementById("sidebar-link-ep-0-0")!.click();
    expect(doc.getElementById("endpoint-card-ep-0-0")?.classList.contains("expanded")).toBe(true);
    expect(doc.getElementById("sidebar-link-ep-0-0")?.classList.contains("on")).toBe(true);
    (doc.querySelector(".brand") as HTMLElement).click();
    expect(doc.getElementById("view-landing")?.style.display).toBe("block");
    expect(doc.querySelectorAll(".sb-ep-item.on").length).toBe(0);
  });

  it.each([
    ["create", ["endpoint-card-ep-0-1"]],
    ["USERS", ["endpoint-card-ep-0-0", "endpoint-card-ep-0-1"]],
    ["{{host", ["endpoint-card-ep-0-0"]],
    ["", ["endpoint-card-ep-0-0", "endpoint-card-ep-0-1"]],
  ])("filter %j shows %j", async (term, shown) => {
    const { doc, win } = await page();
    (doc.getElementById("api-search") as HTMLInputElement).value = term;
    win.filterEndpoints();
    const visible = [...doc.querySelectorAll<HTMLElement>(".sw-item")].filter((n) => n.style.display !== "none").map((n) => n.id);
    expect(visible).toEqual(shown);
    const links = [...doc.querySelectorAll<HTMLElement>(".sb-ep-item")].filter((n) => n.style.display !== "none");
    expect(links.length).toBe(shown.length);
  });

  it.each([
    ["  tok  ", "tok", true, " Authorized"],
    ["", "", false, " Authorize Key"],
  ])("token %j is held as %j", async (typed, held, active, label) => {
    const { doc, win } = await page();
    (doc.getElementById("auth-trigger-btn") as HTMLElement).click();
    expect(doc.getElementById("auth-modal")?.style.display).toBe("flex");
    (doc.getElementById("auth-token-input") as HTMLInputElement).value = typed;
    (doc.querySelector(".btn-mdl.save") as HTMLElement).click();
    expect(win.eval("globalBearerToken")).toBe(held);
    const button = doc.getElementById("auth-trigger-btn")!;
    expect(button.classList.contains("active")).toBe(active);
    expect(button.textContent).toBe(label);
    expect(doc.getElementById("auth-modal")?.style.display).toBe("none");
  });

  it("switches a card into test mode and back, keeping typed values", async () => {
    const { doc } = await page({ showLiveTest: true });
    const tryButton = doc.getElementById("btn-try-ep-0-1")!;
    tryButton.click();
    expect(tryButton.textContent).toBe("Cancel Sandbox");
    expect(doc.getElementById("btn-exec-ep-0-1")?.style.display).toBe("block");
    expect(doc.getElementById("editor-req-ep-0-1")?.style.display).toBe("block");
    expect(doc.getElementById("pre-req-ep-0-1")?.style.display).toBe("none");
    (doc.getElementById("editor-req-ep-0-1") as HTMLTextAreaElement).value = "{}";
    tryButton.click();
    expect(tryButton.textContent).toBe("Try it out");
    expect(doc.getElementById("btn-exec-ep-0-1")?.style.display).toBe("none");
    expect((doc.getElementById("editor-req-ep-0-1") as HTMLTextAreaElement).value).toBe("{}");
  });
});
