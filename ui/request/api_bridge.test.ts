import { afterEach, describe, expect, it } from "vitest";
import axios, { AxiosError, AxiosHeaders } from "axios";
import { apiBridgeAdapter, apiBridgeRequest, toBodyText } from "./api_bridge";
import { AppSettingsStore } from "../shell/app_settings_store";

type Invoked = { cmd: string; args: Record<string, unknown> };

function fakeDesktop(answer: Partial<{ status: number; body: string; contentType: string }> | string): Invoked[] {
  const calls: Invoked[] = [];
  window.__KOBU_IPC__ = {
    invoke: async (cmd: string, args: Record<string, unknown> = {}) => {
      calls.push({ cmd, args });
      if (typeof answer === "string") throw answer;
      return {
        status: 200,
        statusText: "OK",
        body: "",
        contentType: "",
        timeMs: 1,
        sizeBytes: 0,
        headers: { "x-a": "1" },
        ...answer,
      };
    },
    channel: () => ({ id: 0, ref: "", onmessage: null }),
    listen: () => () => {},
  };
  return calls;
}

const client = () =>
  axios.create({
    baseURL: "https://svc.test/api/users",
    headers: { "Content-Type": "application/json" },
    adapter: apiBridgeAdapter,
  });

afterEach(() => {
  delete window.__KOBU_IPC__;
  AppSettingsStore.getState().setUseSystemProxyForApp(false);
  AppSettingsStore.getState().applyCustomProxy({ url: "", username: "", password: "" });
});

describe("apiBridgeAdapter", () => {
  it("sends the full URL, the upper-cased method, the JSON body and the app's proxy route, unlogged", async () => {
    AppSettingsStore.getState().setUseSystemProxyForApp(true);
    AppSettingsStore.getState().applyCustomProxy({ url: "http://user-proxy:1", username: "u", password: "p" });
    const calls = fakeDesktop({ body: "{}", contentType: "application/json" });
    await client().patch("/workspaces/3", { name: "A b" }, { params: { q: "x y", n: 2 }, headers: { Authorization: "Bearer t" } });
    expect(calls).toHaveLength(1);
    const args = calls[0].args;
    expect(args).toMatchObject({
      method: "PATCH",
      url: "https://svc.test/api/users/workspaces/3?q=x+y&n=2",
      body: '{"name":"A b"}',
      multipartParts: null,
      useSystemProxy: true,
      customProxyUrl: null,
      customProxyUsername: null,
      customProxyPassword: null,
      logRequest: false,
    });
    expect(args.headers).toMatchObject({ "Content-Type": "application/json", Authorization: "Bearer t" });
    expect(typeof args.requestId).toBe("string");
  });

  it("sends a call without data with a null body, each call under its own request id", async () => {
    const calls = fakeDesktop({});
    await Promise.all([client().get("/userInfo"), client().get("/userInfo")]);
    expect(calls[0].args).toMatchObject({ method: "GET", body: null });
    const uuid = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;
    expect(calls.map((c) => c.args.requestId)).toEqual([expect.stringMatching(uuid), expect.stringMatching(uuid)]);
    expect(calls[0].args.requestId).not.toBe(calls[1].args.requestId);
  });

  it.each<[string, string, string, unknown]>([
    ["JSON with a charset", "application/json; charset=utf-8", '{"status":true}', { status: true }],
    ["JSON that does not parse", "application/json", "{oops", "{oops"],
    ["HTML, whatever it holds", "text/html", '{"status":true}', '{"status":true}'],
    ["an empty JSON answer", "application/json", "", ""],
  ])("reads %s", async (_name, contentType, body, data) => {
    fakeDesktop({ contentType, body });
    const config = { baseURL: "https://svc.test", url: "/x", method: "get", headers: new AxiosHeaders() };
    const response = await apiBridgeAdapter(config);
    expect(response.data).toEqual(data);
    expect(response.headers).toEqual({ "x-a": "1" });
    expect(response.config).toBe(config);
  });

  it.each([
    [422, AxiosError.ERR_BAD_REQUEST],
    [401, AxiosError.ERR_BAD_REQUEST],
    [503, AxiosError.ERR_BAD_RESPONSE],
  ])("rejects status %i with the client's status error %s carrying the parsed answer", async (status, code) => {
    const envelope = { status: false, message: "Invalid", errors: { name: ["Required"] } };
    fakeDesktop({ status, contentType: "application/json", body: JSON.stringify(envelope) });
    const failure = await client().post("/x", {}).catch((e) => e);
    expect(failure).toBeInstanceOf(AxiosError);
    expect(failure.message).toBe(`Request failed with status code ${status}`);
    expect(failure.code).toBe(code);
    expect(failure.response.status).toBe(status);
    expect(failure.response.data).toEqual(envelope);
  });

  it("honours the call's own status check", async () => {
    fakeDesktop({ status: 404, body: "gone" });
    const response = await client().get("/x", { validateStatus: () => true });
    expect(response.status).toBe(404);
  });

  it("passes a back-end refusal on as its plain text", async () => {
    fakeDesktop("NetworkError: dns failure");
    await expect(client().get("/x")).rejects.toBe("NetworkError: dns failure");
  });
});

describe("apiBridgeRequest", () => {
  it("resolves every status with the body and parsed data", async () => {
    const calls = fakeDesktop({ status: 401, contentType: "application/json", body: '{"message":"no"}' });
    const answer = await apiBridgeRequest({ method: "post", url: "https://svc.test/api/users/broadcasting/auth", body: "{}" });
    expect(answer).toEqual({ status: 401, ok: false, data: { message: "no" }, body: '{"message":"no"}' });
    expect(calls[0].args).toMatchObject({ method: "POST", headers: {}, body: "{}", logRequest: false, customProxyUrl: null });
  });
});

describe("toBodyText", () => {
  const cyclic: Record<string, unknown> = {};
  cyclic.self = cyclic;
  it.each<[unknown, string | null]>([
    [null, null],
    [undefined, null],
    ["", null],
    ["text", "text"],
    [{ a: 1 }, '{"a":1}'],
    [cyclic, "[object Object]"],
    [5, "5"],
  ])("%o gives %o", (data, text) => {
    expect(toBodyText(data)).toBe(text);
  });
});
