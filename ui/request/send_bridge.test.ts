import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { AxiosError } from "axios";
import { formatSendError, readsBodyByUrl, sendPreparedRequest, type PreparedRequest } from "./send_bridge";
import { AppSettingsStore } from "../shell/app_settings_store";

type Invoked = { cmd: string; args: Record<string, unknown> };

function fakeDesktop(answer: (call: Invoked) => Promise<unknown>): Invoked[] {
  const calls: Invoked[] = [];
  window.__KOBU_IPC__ = {
    invoke: (cmd: string, args: Record<string, unknown> = {}) => {
      const call = { cmd, args };
      calls.push(call);
      return answer(call);
    },
    channel: () => ({ id: 0, ref: "", onmessage: null }),
    listen: () => () => {},
  };
  return calls;
}

const info = {
  body: "{}",
  contentType: "application/json",
  status: 201,
  statusText: "Created",
  timeMs: 12,
  sizeBytes: 2,
  headers: { "content-type": "application/json" },
};

// A body that arrives in pieces, one of them cut inside a character.
function streamOf(texts: string[]): ReadableStream<Uint8Array> {
  const bytes = new TextEncoder().encode(texts.join(""));
  const cuts = [0, 2, 7, bytes.length];
  return new ReadableStream({
    start(controller) {
      for (let i = 1; i < cuts.length; i++) controller.enqueue(bytes.slice(cuts[i - 1], cuts[i]));
      controller.close();
    },
  });
}

const base: PreparedRequest = { method: "POST", url: "https://api.test/x", headers: { A: "1" }, body: "hi" };

afterEach(() => {
  delete window.__KOBU_IPC__;
  AppSettingsStore.getState().applyCustomProxy({ url: "", username: "", password: "" });
  AppSettingsStore.getState().setUseSystemProxyForRequests(false);
});

describe("desktop send", () => {
  beforeEach(() => {
    AppSettingsStore.getState().applyCustomProxy({ url: "http://settings-proxy:3128", username: "su", password: "sp" });
    AppSettingsStore.getState().setUseSystemProxyForRequests(true);
  });

  it.each<[string, Partial<PreparedRequest>, Record<string, unknown>]>([
    [
      "takes the proxy values from the settings when not given",
      {},
      { useSystemProxy: true, customProxyUrl: "http://settings-proxy:3128", customProxyUsername: "su", customProxyPassword: "sp" },
    ],
    [
      "lets a given empty proxy URL win over the setting",
      { customProxyUrl: "", useSystemProxy: false },
      { customProxyUrl: null, useSystemProxy: false },
    ],
    [
      "passes blank URL and user name as null and the password untrimmed",
      { customProxyUrl: "   ", customProxyUsername: " ", customProxyPassword: "  " },
      { customProxyUrl: null, customProxyUsername: null, customProxyPassword: "  " },
    ],
    ["passes an empty password as the empty text", { customProxyPassword: "" }, { customProxyPassword: "" }],
    ["trims the proxy URL", { customProxyUrl: " socks5://p:1080 " }, { customProxyUrl: "socks5://p:1080" }],
    ["sends an empty body as null", { body: "" }, { body: null, multipartParts: null }],
    [
      "passes multipart parts",
      { body: undefined, multipartParts: [{ kind: "text", fieldName: "a", value: "b" }] },
      { body: null, multipartParts: [{ kind: "text", fieldName: "a", value: "b" }] },
    ],
  ])("%s", async (_name, patch, want) => {
    const calls = fakeDesktop(async () => info);
    const response = await sendPreparedRequest({ ...base, ...patch });
    expect(calls).toHaveLength(1);
    expect(calls[0].cmd).toBe("send_http_request");
    expect(calls[0].args).toMatchObject({ method: "POST", url: "https://api.test/x", headers: { A: "1" }, logRequest: true, ...want });
    expect(calls[0].args.requestId).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/);
    expect(response).toEqual({ ...info, ok: true });
  });

  it("reads the body from the address the answer names, and fails the send when it cannot", async () => {
    const long = "x".repeat(5000);
    const read = vi.fn(async (url: string) =>
      url === "/__response-body/abc" ? new Response(streamOf(["\uFEFF[1,", "\u00e9".repeat(3), `2,"${long}"]`]), { status: 200 }) : new Response("", { status: 404 }),
    );
    vi.stubGlobal("fetch", read);
    try {
      fakeDesktop(async () => ({ ...info, body: "", bodyUrl: "/__response-body/abc" }));
      const response = await sendPreparedRequest(base);
      expect(read).toHaveBeenCalledWith("/__response-body/abc", { cache: "no-store" });
      expect(response).toEqual({ ...info, body: `\uFEFF[1,\u00e9\u00e9\u00e92,"${long}"]`, ok: true });
      fakeDesktop(async () => ({ ...info, body: "", bodyUrl: "/__response-body/gone" }));
      await expect(sendPreparedRequest(base)).rejects.toThrow("The response body could not be read (404)");
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it.each([["kobu:", true], ["http:", false], ["https:", false], ["", false]])("asks for the body by address on a %j page: %s", (protocol, want) => {
    expect(readsBodyByUrl(protocol)).toBe(want);
  });

  it("gives every send its own request id", async () => {
    const calls = fakeDesktop(async () => info);
    await Promise.all([sendPreparedRequest(base), sendPreparedRequest(base)]);
    expect(calls[0].args.requestId).not.toBe(calls[1].args.requestId);
  });

  it("rejects at once on an abort, cancels the same id and drops the later answer", async () => {
    let finish!: (v: unknown) => void;
    const calls = fakeDesktop((call) =>
      call.cmd === "send_http_request" ? new Promise((_r, reject) => (finish = reject)) : Promise.resolve(null),
    );
    const controller = new AbortController();
    const sent = sendPreparedRequest(base, controller.signal);
    controller.abort();
    const failure = await sent.catch((e) => e);
    expect(failure).toBeInstanceOf(DOMException);
    expect([failure.name, failure.message]).toEqual(["AbortError", "The operation was aborted."]);
    expect(calls.map((c) => c.cmd)).toEqual(["send_http_request", "cancel_http_request"]);
    expect(calls[1].args).toEqual({ requestId: calls[0].args.requestId });
    finish("RequestCancelled");
  });

  it("sends nothing when the signal is already aborted", async () => {
    const calls = fakeDesktop(async () => info);
    const failure = await sendPreparedRequest(base, AbortSignal.abort()).catch((e) => e);
    expect(failure.name).toBe("AbortError");
    expect(calls).toHaveLength(0);
  });

  it("passes the back end's refusal text on unchanged", async () => {
    fakeDesktop(() => Promise.reject("NetworkError: connection refused"));
    const failure = await sendPreparedRequest(base).catch((e) => e);
    expect(failure).toBe("NetworkError: connection refused");
    expect(formatSendError(failure)).toBe("NetworkError: connection refused");
  });
});

describe("browser send", () => {
  let server: Server;
  let origin = "";
  const seen: { method?: string; body: string }[] = [];

  beforeAll(async () => {
    server = createServer((req, res) => {
      let body = "";
      req.on("data", (c) => (body += c));
      req.on("end", () => {
        seen.push({ method: req.method, body });
        const cors = {
          "Access-Control-Allow-Origin": "*",
          "Access-Control-Allow-Headers": "*",
          "Access-Control-Allow-Methods": "*",
          "Access-Control-Expose-Headers": "Link",
        };
        if (req.method === "OPTIONS") return void res.writeHead(204, cors).end();
        if (req.url === "/slow") return void setTimeout(() => res.writeHead(200, cors).end("late"), 2000);
        if (req.url === "/missing") return void res.writeHead(404, "Not Found", cors).end("nope");
        res.setHeader("Link", ["<a>; rel=next", "<b>; rel=last"]);
        res.writeHead(200, { ...cors, "Content-Type": "text/plain; charset=utf-8" }).end("é!");
      });
    });
    await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
    origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  });
  afterAll(() => new Promise<void>((r) => server.close(() => r())));

  it("resolves every status, counts UTF-8 bytes and joins repeated headers", async () => {
    const ok = await sendPreparedRequest({ method: "GET", url: `${origin}/`, headers: {} });
    expect(ok).toMatchObject({ status: 200, ok: true, body: "é!", sizeBytes: 3, contentType: "text/plain; charset=utf-8" });
    expect(ok.headers.link).toBe("<a>; rel=next, <b>; rel=last");
    expect(ok.timeMs).toBeGreaterThan(0);
    const missing = await sendPreparedRequest({ method: "GET", url: `${origin}/missing`, headers: {} });
    expect(missing).toMatchObject({ status: 404, ok: false, body: "nope" });
  });

  it("sends parts-only requests without a body", async () => {
    seen.length = 0;
    await sendPreparedRequest({
      method: "POST",
      url: `${origin}/`,
      headers: {},
      body: "",
      multipartParts: [{ kind: "text", fieldName: "a", value: "b" }],
    });
    expect(seen.filter((s) => s.method === "POST")).toEqual([{ method: "POST", body: "" }]);
  });

  it("rejects with the abort error when aborted during the call", async () => {
    const controller = new AbortController();
    const sent = sendPreparedRequest({ method: "GET", url: `${origin}/slow`, headers: {} }, controller.signal);
    setTimeout(() => controller.abort(), 50);
    const failure = await sent.catch((e) => e);
    expect(failure.name).toBe("AbortError");
  });
});

describe("formatSendError", () => {
  const response = (data: unknown) =>
    ({ status: 500, statusText: "Internal Server Error", data, headers: {}, config: {} }) as never;
  const typeError = new TypeError("");
  const longBody = "x".repeat(5000);

  it.each<[string, unknown, string]>([
    ["null", null, "Unknown error"],
    ["a text", "RequestCancelled", "RequestCancelled"],
    ["an error with an empty message", typeError, "TypeError"],
    ["a client error without a response", new AxiosError("Network Error", "ERR_NETWORK"), "Code: ERR_NETWORK\nNetwork Error"],
    [
      "a client error with an object body",
      new AxiosError("boom", undefined, undefined, undefined, response({ a: 1 })),
      'boom\nStatus: 500 Internal Server Error\n{\n  "a": 1\n}',
    ],
    [
      "a long body, cut",
      new AxiosError("", undefined, undefined, undefined, response(longBody)),
      `Status: 500 Internal Server Error\n${"x".repeat(4000)}\n…`,
    ],
    ["an object with a message", { message: "custom" }, "custom"],
    ["an object with a blank message", { message: "  " }, "[object Object]"],
    ["a number", 42, "42"],
  ])("%s", (_name, failure, text) => {
    expect(formatSendError(failure)).toBe(text);
  });
});
