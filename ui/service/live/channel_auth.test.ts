import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { endSession, navigation, releaseSessionLatch, saveSessionToken } from "../session";
import { SessionExpiredStore } from "../session_expired_store";
import { channelAuthorizer, channelAuthUrl } from "./channel_auth";

const URL = "http://svc.test/api/users/broadcasting/auth";

function authorize(channelName: string, socketId = "123.456"): Promise<{ failure: Error | null; answer: unknown }> {
  return new Promise((resolve) =>
    channelAuthorizer(URL)({ name: channelName }).authorize(socketId, (failure, answer) => resolve({ failure, answer })),
  );
}

const answer = (status: number, body: string) => new Response(body, { status, headers: { "Content-Type": "application/json" } });

beforeEach(async () => {
  sessionStorage.clear();
  reloadCredentialCopy();
  releaseSessionLatch();
  vi.spyOn(navigation, "replace").mockImplementation(() => {});
  await saveSessionToken("tok-1");
});
afterEach(() => {
  delete window.__KOBU_IPC__;
  reloadCredentialCopy();
  releaseSessionLatch();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("channelAuthUrl", () => {
  it.each([
    ["a setting ending in a slash", "http://a.test/auth/", "http://b.test/api", "http://a.test/auth"],
    ["a trimmed setting", "  http://a.test/auth ", "http://b.test/api", "http://a.test/auth"],
    ["a blank setting", "  ", "http://b.test/api/", "http://b.test/api/broadcasting/auth"],
    ["a blank setting and a base without a slash", "", "http://b.test/api", "http://b.test/api/broadcasting/auth"],
  ])("%s", (_name, setting, base, url) => expect(channelAuthUrl(base, setting)).toBe(url));
});

describe("the authoriser in the page", () => {
  it("posts the socket and the wire channel name with the bearer token and hands the answer on as received", async () => {
    const fetch = vi.fn(async () => answer(200, '{"auth":"key:sig","extra":1}'));
    vi.stubGlobal("fetch", fetch);
    const { failure, answer: got } = await authorize("private-workspace.7");
    expect(failure).toBeNull();
    expect(got).toEqual({ auth: "key:sig", extra: 1 });
    expect(fetch).toHaveBeenCalledWith(URL, {
      method: "POST",
      headers: { Authorization: "Bearer tok-1", Accept: "application/json", "Content-Type": "application/json" },
      body: JSON.stringify({ socket_id: "123.456", channel_name: "private-workspace.7" }),
    });
  });

  it.each([
    [403, "{}", "Auth failed (403)"],
    [500, "oops", "Auth failed (500)"],
  ])("a %i fails with %s and leaves the session", async (status, body, message) => {
    vi.stubGlobal("fetch", vi.fn(async () => answer(status, body)));
    const { failure } = await authorize("private-workspace.7");
    expect(failure?.message).toBe(message);
    expect(SessionExpiredStore.getState().isOpen).toBe(false);
  });

  it("fails with the parser's message when a success body is not JSON", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => answer(200, "<html>")));
    const { failure } = await authorize("private-workspace.7");
    expect(failure).toBeInstanceOf(SyntaxError);
  });

  it("ends the session once when several channels get a 401 at the same time", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => answer(401, "{}")));
    const open = vi.spyOn(SessionExpiredStore.getState(), "open");
    const results = await Promise.all([authorize("private-workspace.1"), authorize("private-workspace.2")]);
    expect(results.map((r) => r.failure?.message)).toEqual(["Unauthorized", "Unauthorized"]);
    expect(open).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["no token", () => endSession({ reason: "manual", skipRedirect: true })],
    ["the session-ended dialog open", () => SessionExpiredStore.getState().open()],
  ])("answers Session expired without a call with %s", async (_name, arrange) => {
    const fetch = vi.fn();
    vi.stubGlobal("fetch", fetch);
    arrange();
    const { failure } = await authorize("private-workspace.7");
    expect(failure?.message).toBe("Session expired");
    expect(fetch).not.toHaveBeenCalled();
  });
});

describe("the authoriser in the desktop window", () => {
  function desktop(status: number, body: string) {
    const invoke = vi.fn(async (_cmd: string, _args?: Record<string, unknown>) => ({
      status,
      statusText: "",
      headers: {},
      body,
      contentType: "application/json",
    }));
    window.__KOBU_IPC__ = {
      invoke: invoke as never,
      channel: () => ({ id: 0, ref: "", onmessage: null }),
      listen: () => () => {},
      credentials: { memberSession: JSON.stringify({ member_token: "tok-d" }), customProxyPassword: null },
    };
    reloadCredentialCopy();
    return invoke;
  }

  it("goes through the back end's send command, unlogged", async () => {
    const fetch = vi.fn();
    vi.stubGlobal("fetch", fetch);
    const invoke = desktop(200, '{"auth":"key:sig"}');
    const { failure, answer: got } = await authorize("private-workspace.3", "1.2");
    expect(failure).toBeNull();
    expect(got).toEqual({ auth: "key:sig" });
    expect(fetch).not.toHaveBeenCalled();
    const [command, args] = invoke.mock.calls.find(([cmd]) => cmd === "send_http_request")!;
    expect(command).toBe("send_http_request");
    expect(args).toMatchObject({
      method: "POST",
      url: URL,
      headers: { Authorization: "Bearer tok-d" },
      body: JSON.stringify({ socket_id: "1.2", channel_name: "private-workspace.3" }),
      logRequest: false,
      customProxyUrl: null,
    });
  });

  it.each([
    [401, "Unauthorized"],
    [429, "Auth failed (429)"],
  ])("a %i fails with %s", async (status, message) => {
    desktop(status, "{}");
    const { failure } = await authorize("private-workspace.3");
    expect(failure?.message).toBe(message);
  });
});
