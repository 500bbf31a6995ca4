import { describe, expect, it } from "vitest";
import { newEditorRequest, type EditorRequest } from "../editor_request";
import type { DisplayResponse } from "../example_response";
import { abortError, type PreparedRequest } from "../send_bridge";
import { createResponseDisplayStore } from "../../features/response_display/response_display_store";
import { createSendController, type SendTab } from "./send_controller";

type Call = { request: PreparedRequest; signal: AbortSignal; resolve: (r: DisplayResponse) => void; reject: (e: unknown) => void };

const okResponse = (body = "hi"): DisplayResponse => ({
  status: 200, statusText: "OK", ok: true, timeMs: 3, sizeBytes: body.length, headers: {}, body, contentType: "text/plain",
});

function request(patch: Partial<EditorRequest> = {}): EditorRequest {
  return { ...newEditorRequest(), url: "http://api.test/items", ...patch };
}

function setup(tabs: SendTab[]) {
  const state = { tabs, activeTabId: tabs[0]?.id ?? null };
  const calls: Call[] = [];
  const display = createResponseDisplayStore({ variant: "browser", storage: null });
  const controller = createSendController({
    tabsState: () => state,
    display,
    settings: () => ({ useSystemProxyForRequests: true, customProxyUrl: "", customProxyUsername: "", customProxyPassword: "" }),
    send: (req, signal) =>
      new Promise<DisplayResponse>((resolve, reject) => {
        calls.push({ request: req, signal, resolve, reject });
        // The bridge rejects at once on abort.
        signal.addEventListener("abort", () => reject(abortError()), { once: true });
      }),
  });
  const activate = (id: string) => {
    state.activeTabId = id;
    controller.trackActiveTab(state.tabs.find((t) => t.id === id));
  };
  controller.trackActiveTab(tabs[0]);
  return { state, calls, display, controller, activate, shown: () => controller.shown.getState() };
}

const tick = () => new Promise((r) => setTimeout(r, 0));

describe("send slot", () => {
  it("starts one send when Send is pressed twice in the same tab", async () => {
    const { calls, controller, shown } = setup([{ id: "a", requestId: 1, request: request() }]);
    void controller.handleSend();
    void controller.handleSend();
    await tick();
    expect(calls).toHaveLength(1);
    expect(shown().isSending).toBe(true);
    calls[0].resolve(okResponse());
    await tick();
    expect(shown()).toMatchObject({ isSending: false, response: okResponse(), failedRequest: { method: "GET", url: "http://api.test/items" } });
  });

  it("ends tab A's send as a cancellation when tab B sends, shown when A is active again", async () => {
    const { calls, controller, activate, display, shown } = setup([
      { id: "a", requestId: 1, request: request() },
      { id: "b", requestId: 2, request: request({ url: "http://api.test/b" }) },
    ]);
    void controller.handleSend();
    await tick();
    activate("b");
    void controller.handleSend();
    await tick();
    expect(calls[0].signal.aborted).toBe(true);
    expect(display.getState().getEntry("request:1")).toMatchObject({ cancelled: true, failedRequest: { url: "http://api.test/items" } });
    expect(shown()).toMatchObject({ isSending: true, sendingTabId: "b", cancelled: false });
    calls[1].resolve(okResponse("b body"));
    await tick();
    expect(shown().response?.body).toBe("b body");
    activate("a");
    expect(shown()).toMatchObject({ cancelled: true, response: null, isSending: false });
  });

  it("a refused send in tab B still ends tab A's send", async () => {
    const { calls, controller, activate, display, shown } = setup([
      { id: "a", requestId: 1, request: request() },
      { id: "b", requestId: 2, request: request({ url: "   " }) },
    ]);
    void controller.handleSend();
    await tick();
    activate("b");
    await controller.handleSend();
    expect(calls[0].signal.aborted).toBe(true);
    expect(shown()).toMatchObject({ errorMessage: "Please enter a URL", isSending: false });
    await tick();
    expect(display.getState().getEntry("request:1")?.cancelled).toBe(true);
  });

  it("Cancel shows the cancellation and a late response is dropped", async () => {
    let late: ((r: DisplayResponse) => void) | null = null;
    const display = createResponseDisplayStore({ variant: "browser", storage: null });
    const state = { tabs: [{ id: "a", requestId: 4, request: request() }] as SendTab[], activeTabId: "a" };
    const controller = createSendController({
      tabsState: () => state,
      display,
      settings: () => ({ useSystemProxyForRequests: false, customProxyUrl: "", customProxyUsername: "", customProxyPassword: "" }),
      // A bridge that answers even after the abort.
      send: () => new Promise((resolve) => (late = resolve)),
    });
    controller.trackActiveTab(state.tabs[0]);
    const done = controller.handleSend();
    await tick();
    controller.handleCancelSend();
    late!(okResponse());
    await done;
    expect(controller.shown.getState()).toMatchObject({ cancelled: true, response: null, isSending: false });
    expect(display.getState().getEntry("request:4")).toMatchObject({ cancelled: true, response: null });
  });

  it("shows a failure of an inactive tab, with its request, when the user returns", async () => {
    const { calls, controller, activate, shown } = setup([
      { id: "a", requestId: 1, request: request({ method: "POST" }) },
      { id: "b", requestId: 2, request: request() },
    ]);
    void controller.handleSend();
    await tick();
    activate("b");
    calls[0].reject("NetworkError: connection refused");
    await tick();
    expect(shown().errorMessage).toBeNull();
    activate("a");
    expect(shown()).toMatchObject({
      errorMessage: "NetworkError: connection refused",
      failedRequest: { method: "POST", url: "http://api.test/items" },
    });
  });

  it.each([["a plain text", "RequestCancelled"], ["an error", new Error("send: RequestCancelled by user")]])(
    "a failure that names RequestCancelled in %s is a cancellation",
    async (_label, failure) => {
      const { calls, controller, shown } = setup([{ id: "a", requestId: 1, request: request() }]);
      void controller.handleSend();
      await tick();
      calls[0].reject(failure);
      await tick();
      expect(shown()).toMatchObject({ cancelled: true, errorMessage: null });
    },
  );

  it("never sends an example tab", async () => {
    const { calls, controller } = setup([{ id: "e", requestId: 1, exampleId: 0, request: request() }]);
    await controller.handleSend();
    expect(calls).toHaveLength(0);
  });
});

describe("refusals and preparation failures", () => {
  it.each([
    ["blank URL", request({ url: "   " }), [], "Please enter a URL", "   ".trim()],
    ["URL of an empty variable", request({ url: "{{base}}" }), [{ name: "base", value: "" }], "Please enter a URL", "{{base}}"],
    [
      "unresolved placeholders",
      request({ url: "{{host}}/a/{{ host }}/{{b}}" }),
      [],
      "Environment variable not resolved: {{host}}, {{b}}\nOpen Environments and add a value, or enable the variable for this project.",
      "http://{{host}}/a/{{ host }}/{{b}}",
    ],
    ["space in the host", request({ url: "exa mple.com/x" }), [], "Invalid URL: http://exa mple.com/x", "http://exa mple.com/x"],
  ])("%s is refused with its text", async (_label, req, envs, message, url) => {
    const { calls, controller, shown } = setup([{ id: "a", requestId: 1, request: req }]);
    controller.setEnvs(envs);
    await controller.handleSend();
    expect(calls).toHaveLength(0);
    expect(shown()).toMatchObject({ errorMessage: message, failedRequest: { method: "GET", url }, isSending: false });
  });

  it("a header key with a space ends as an error with the final URL", async () => {
    const req = request({ headers: [{ id: "h", key: "Bad Key", value: "v", enabled: true }] });
    const { calls, controller, shown } = setup([{ id: "a", requestId: 1, request: req }]);
    await controller.handleSend();
    expect(calls).toHaveLength(0);
    expect(shown().errorMessage).toMatch(/.+/);
    expect(shown()).toMatchObject({ failedRequest: { method: "GET", url: "http://api.test/items" }, cancelled: false, isSending: false });
  });

  it("refuses a POST multipart body whose file row has no local path, but sends the GET without a body", async () => {
    const fileRow = { id: "f", key: "doc", value: "", enabled: true, fieldType: "file" as const };
    const post = request({ method: "POST", bodyType: "multipart", bodyFields: [fileRow] });
    const get = request({ method: "GET", bodyType: "multipart", bodyFields: [fileRow] });
    const refused = setup([{ id: "a", requestId: 1, request: post }]);
    await refused.controller.handleSend();
    expect(refused.calls).toHaveLength(0);
    expect(refused.shown().errorMessage).toMatch(/^Cannot send file "doc": click Browse/);
    const sent = setup([{ id: "a", requestId: 1, request: get }]);
    void sent.controller.handleSend();
    await tick();
    expect(sent.calls[0].request).toMatchObject({ body: "", method: "GET" });
    expect(sent.calls[0].request.multipartParts).toBeUndefined();
  });

  it("passes the proxy settings on", async () => {
    const { calls, controller } = setup([{ id: "a", requestId: 1, request: request() }]);
    void controller.handleSend();
    await tick();
    expect(calls[0].request).toMatchObject({ useSystemProxy: true, customProxyUrl: "", customProxyPassword: "" });
  });
});

describe("mirroring", () => {
  it("a draft saved as a request keeps what it shows under the new key", async () => {
    const tab: SendTab = { id: "d", request: request() };
    const { calls, controller, state, display } = setup([tab]);
    void controller.handleSend();
    await tick();
    calls[0].resolve(okResponse("kept"));
    await tick();
    const saved = { ...tab, requestId: 9 };
    state.tabs = [saved];
    controller.trackActiveTab(saved);
    expect(display.getState().getEntry("request:9")?.response?.body).toBe("kept");
    expect(controller.shown.getState().response?.body).toBe("kept");
  });

  it("restores a tab's stored entry once the cache reports it has loaded", async () => {
    const display = createResponseDisplayStore({
      variant: "desktop",
      invoke: (cmd) =>
        Promise.resolve(
          cmd === "load_response_display_store_cmd"
            ? { order: ["request:5"], entries: { "request:5": { response: null, errorMessage: "old failure", failedRequest: null, cancelled: false } } }
            : null,
        ),
    });
    const state = { tabs: [{ id: "a", requestId: 5, request: request() }] as SendTab[], activeTabId: "a" };
    const controller = createSendController({ tabsState: () => state, display, send: () => new Promise(() => {}), settings: () => ({ useSystemProxyForRequests: false, customProxyUrl: "", customProxyUsername: "", customProxyPassword: "" }) });
    controller.trackActiveTab(state.tabs[0]);
    expect(controller.shown.getState().errorMessage).toBeNull();
    await display.getState().hydrateFromBackend();
    controller.onHydrated();
    expect(controller.shown.getState().errorMessage).toBe("old failure");
    expect(display.getState().getEntry("request:5")?.errorMessage).toBe("old failure");
  });
});
