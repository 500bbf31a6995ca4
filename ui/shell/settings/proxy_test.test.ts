import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge } from "../guards/fake_bridge";
import { AUTH_FAILED_MESSAGE, proxyTestArgs, testCustomProxy, testHostOf, verdictOfAnswer, verdictOfRejection } from "./proxy_test";

const host = "probe.example";

describe("verdictOfAnswer", () => {
  it.each([
    [200, "OK", { ok: true, message: "Connected. probe.example responded with HTTP 200." }],
    [404, "Not Found", { ok: true, message: "Connected. probe.example responded with HTTP 404." }],
    [500, "Internal Server Error", { ok: true, message: "Connected. probe.example responded with HTTP 500." }],
    [407, "", { ok: false, reason: "auth", message: AUTH_FAILED_MESSAGE }],
    [403, "Proxy Authentication Required", { ok: false, reason: "auth", message: AUTH_FAILED_MESSAGE }],
    [0, "", { ok: false, reason: "unreachable", message: "No response from probe.example through this proxy." }],
    // A proxy that cannot reach the test host answers for it; that is no connection.
    [502, "Bad Gateway", { ok: false, reason: "unreachable", message: "The proxy could not reach probe.example (HTTP 502 Bad Gateway)." }],
    [503, "", { ok: false, reason: "unreachable", message: "The proxy could not reach probe.example (HTTP 503)." }],
    [504, "Gateway Timeout", { ok: false, reason: "unreachable", message: "The proxy could not reach probe.example (HTTP 504 Gateway Timeout)." }],
  ])("status %i %j", (status, statusText, verdict) => expect(verdictOfAnswer({ status, statusText }, host)).toEqual(verdict));
});

describe("verdictOfRejection", () => {
  it.each([
    ["NetworkError: Received HTTP code 407 from proxy after CONNECT", { reason: "auth", message: AUTH_FAILED_MESSAGE }],
    ["PROXY AUTHENTICATION needed", { reason: "auth", message: AUTH_FAILED_MESSAGE }],
    ["Unsupported proxy scheme: ftp", { reason: "invalid", message: "Unsupported proxy scheme: ftp" }],
    ["Invalid custom proxy URL: nope", { reason: "invalid", message: "Invalid custom proxy URL: nope" }],
    ["Custom proxy is missing a host", { reason: "invalid", message: "Custom proxy is missing a host" }],
    [
      "NetworkError: Couldn't connect to server",
      { reason: "unreachable", message: "Could not reach probe.example through this proxy. NetworkError: Couldn't connect to server" },
    ],
    [new Error("boom"), { reason: "unreachable", message: "Could not reach probe.example through this proxy. boom" }],
    ["   ", { reason: "unreachable", message: "Could not reach probe.example through this proxy.    " }],
    [{ odd: 1 }, { reason: "unreachable", message: "Could not reach probe.example through this proxy. [object Object]" }],
  ])("%j", (failure, verdict) => expect(verdictOfRejection(failure, host)).toEqual({ ok: false, ...verdict }));
});

describe("testCustomProxy", () => {
  afterEach(() => delete window.__KOBU_IPC__);

  it("fails at once outside the desktop shell", async () => {
    expect(await testCustomProxy({ url: "http://p:1", username: "", password: "" })).toEqual({
      ok: false,
      reason: "invalid",
      message: "Proxy test is only available in the desktop app.",
    });
  });

  it("sends one unlogged GET through only the given proxy and never rejects", async () => {
    const bridge = installFakeBridge({
      send_http_request: () => ({ status: 502, statusText: "Bad Gateway", body: "", headers: {}, contentType: "", timeMs: 1, sizeBytes: 0 }),
    });
    const verdict = await testCustomProxy({ url: "  http://127.0.0.1:3128 ", username: "  al ", password: " p w " });
    expect(verdict).toMatchObject({ ok: false, reason: "unreachable" });
    const [call] = bridge.calls.filter((c) => c.cmd === "send_http_request");
    expect(call.args).toMatchObject({
      method: "GET",
      headers: {},
      body: null,
      multipartParts: null,
      useSystemProxy: false,
      customProxyUrl: "http://127.0.0.1:3128",
      customProxyUsername: "al",
      customProxyPassword: " p w ",
      logRequest: false,
    });
    expect(call.args.requestId).toMatch(/^[0-9a-f-]{36}$/);

    bridge.table.send_http_request = () => {
      throw "NetworkError: Failed to connect to 127.0.0.1 port 9";
    };
    expect((await testCustomProxy({ url: "http://127.0.0.1:9", username: "", password: "" })).reason).toBe("unreachable");
  });

  it("passes blank fields as null", () => {
    expect(proxyTestArgs({ url: "http://p:1", username: "  ", password: "" }, "id", "https://t.example/")).toMatchObject({
      url: "https://t.example/",
      customProxyUsername: null,
      customProxyPassword: null,
    });
    expect(testHostOf("https://t.example:8443/x")).toBe("t.example");
  });
});
