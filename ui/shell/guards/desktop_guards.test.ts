import { beforeAll, describe, expect, it } from "vitest";
import { installGuards } from "./desktop_guards";

// The guards stay for the page's life, so one page is set up for the whole file.
let lengthBefore = 0;
beforeAll(() => {
  lengthBefore = window.history.length;
  document.body.innerHTML = `
    <div id="row">row</div>
    <input id="field" />
    <div contenteditable="true"><span id="rich">rich</span></div>
    <div class="monaco-editor"><div id="code">code</div></div>`;
  installGuards(document, window);
});

const byId = (id: string) => document.getElementById(id)!;

function fire<E extends Event>(target: EventTarget, event: E): { event: E; reachedPage: boolean } {
  let reachedPage = false;
  const hear = () => (reachedPage = true);
  window.addEventListener(event.type, hear);
  target.dispatchEvent(event);
  window.removeEventListener(event.type, hear);
  return { event, reachedPage };
}

describe("installGuards", () => {
  it.each([
    ["a plain element", "row", true],
    ["a text field", "field", false],
    ["text inside an editable region", "rich", false],
    ["the code editor", "code", false],
  ])("right click on %s: native menu cancelled %s, the event still travels", (_what, id, cancelled) => {
    const { event, reachedPage } = fire(byId(id), new MouseEvent("contextmenu", { bubbles: true, cancelable: true }));
    expect(event.defaultPrevented).toBe(cancelled);
    expect(reachedPage).toBe(true);
  });

  it.each([
    ["F5", { code: "F5" }, true],
    ["Ctrl+R in a text field", { code: "KeyR", ctrlKey: true }, true],
    ["Alt+Left", { code: "ArrowLeft", altKey: true }, true],
    ["Ctrl+[", { code: "BracketLeft", ctrlKey: true }, true],
    ["Ctrl+C", { code: "KeyC", ctrlKey: true }, false],
    ["Ctrl+V", { code: "KeyV", ctrlKey: true }, false],
    ["a letter", { code: "KeyA" }, false],
  ])("%s: default cancelled %s, the page's handlers still hear it", (_name, init, cancelled) => {
    const { event, reachedPage } = fire(byId("field"), new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init }));
    expect(event.defaultPrevented).toBe(cancelled);
    expect(reachedPage).toBe(true);
  });

  it.each([
    [3, true],
    [4, true],
    [0, false],
    [2, false],
  ])("mouse button %i released: swallowed %s", (button, swallowed) => {
    let heardBelow = false;
    const row = byId("row");
    const hear = () => (heardBelow = true);
    row.addEventListener("mouseup", hear);
    const event = new MouseEvent("mouseup", { bubbles: true, cancelable: true, button });
    row.dispatchEvent(event);
    row.removeEventListener("mouseup", hear);
    expect(event.defaultPrevented).toBe(swallowed);
    expect(heardBelow).toBe(!swallowed);
  });

  it("keeps a repeat of the current address to go back to", () => {
    expect(window.history.length).toBe(lengthBefore + 1);
    const here = window.location.href;
    window.dispatchEvent(new PopStateEvent("popstate"));
    expect(window.history.length).toBe(lengthBefore + 2);
    expect(window.location.href).toBe(here);
  });
});
