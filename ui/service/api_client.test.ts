import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AxiosError, AxiosHeaders, type AxiosAdapter, type InternalAxiosRequestConfig } from "axios";
import { ApiError, ServiceApiClient, envelopeCall, errorText, plainCall, readEnvelope, servicePath } from "./api_client";
import { SessionExpiredStore } from "./session_expired_store";
import { hasStoredSession, onSessionChange, releaseSessionLatch, saveSessionToken, setRealtimeTeardown } from "./session";
import { queryClient } from "./query_client";
import { reloadCredentialCopy } from "../shell/credential_store";

type Answer = { status: number; data?: unknown };

/** Answers every call of the client as the function says; a status outside 2xx fails as axios would. */
function serve(answer: (config: InternalAxiosRequestConfig) => Answer | Promise<Answer>): InternalAxiosRequestConfig[] {
  const seen: InternalAxiosRequestConfig[] = [];
  const adapter: AxiosAdapter = async (config) => {
    seen.push(config);
    const { status, data } = await answer(config);
    const response = { data, status, statusText: "", headers: {}, config, request: {} };
    if (status < 200 || status >= 300) {
      throw new AxiosError(`Request failed with status code ${status}`, "ERR_BAD_REQUEST", config, {}, response);
    }
    return response;
  };
  ServiceApiClient.defaults.adapter = adapter;
  return seen;
}

beforeEach(() => {
  sessionStorage.clear();
  reloadCredentialCopy();
  releaseSessionLatch();
  window.history.replaceState(null, "", "/");
});
afterEach(() => vi.restoreAllMocks());

describe("readEnvelope", () => {
  it.each<[string, unknown, boolean, string | null]>([
    ["a boolean status", { status: true, message: "ok" }, true, "ok"],
    ["only booleans count", { status: "true" }, false, null],
    ["success stands in for status", { success: true }, true, null],
    ["status wins over success", { status: false, success: true }, false, null],
    ["a text body", "<html>", false, null],
    ["no body", undefined, false, null],
    ["null", null, false, null],
  ])("%s", (_name, body, status, message) => {
    const envelope = readEnvelope(body);
    expect(envelope.status).toBe(status);
    expect(envelope.message).toBe(message);
  });
});

describe("errorText", () => {
  it.each<[string, unknown, string]>([
    [
      "every error string, trimmed, in field order",
      new ApiError({ status: false, message: "Invalid", errors: { mobile: ["  too short ", ""], code: "wrong" } }),
      "too short\nwrong",
    ],
    ["the message when every list is empty", new ApiError({ status: false, message: "Invalid", errors: { a: [] } }), "Invalid"],
    ["Request failed without a message", new ApiError({ status: false, message: null }), "Request failed"],
    ["an ordinary error's message", new Error("boom"), "boom"],
    ["a plain text", "NetworkError: refused", "Unexpected error"],
    ["nothing", undefined, "Unexpected error"],
  ])("%s", (_name, failure, text) => {
    expect(errorText(failure)).toBe(text);
  });
});

describe("envelopeCall and plainCall", () => {
  const get = () => ServiceApiClient.get("/workspaces");

  it("resolves to the data of an accepted envelope", async () => {
    serve(() => ({ status: 200, data: { status: true, data: { id: 4 } } }));
    await expect(envelopeCall(get)).resolves.toEqual({ id: 4 });
  });

  it.each<[string, Answer, string, number | undefined]>([
    ["a 200 HTML page", { status: 200, data: "<html></html>" }, "Request failed", undefined],
    ["a refused envelope", { status: 200, data: { status: false, message: "No access" } }, "No access", undefined],
    [
      "a 422 with field errors",
      { status: 422, data: { status: false, message: "Invalid", errors: { name: ["Name is required"] } } },
      "Name is required",
      422,
    ],
    ["a 500 without a body", { status: 500, data: "" }, "Request failed with status code 500", 500],
  ])("rejects %s with an ApiError", async (_name, answer, text, httpStatus) => {
    serve(() => answer);
    const failure = (await envelopeCall(get).catch((e) => e)) as ApiError;
    expect(failure).toBeInstanceOf(ApiError);
    expect(errorText(failure)).toBe(text);
    expect(failure.httpStatus).toBe(httpStatus);
  });

  it("reports a transport failure of the desktop command as Network error, and plainCall passes it on", async () => {
    ServiceApiClient.defaults.adapter = () => Promise.reject("NetworkError: connection refused");
    expect(errorText(await envelopeCall(get).catch((e) => e))).toBe("Network error");
    expect(errorText(await plainCall(get).catch((e) => e))).toBe("Unexpected error");
  });

  it.each<[string, unknown, unknown]>([
    ["the data member", { data: { id: 9 } }, { id: 9 }],
    ["a null data member", { data: null, other: 1 }, null],
    ["the body itself", { id: 3 }, { id: 3 }],
  ])("plainCall resolves to %s", async (_name, body, want) => {
    serve(() => ({ status: 200, data: body }));
    await expect(plainCall(get)).resolves.toEqual(want);
  });

  it.each([{ status: false, message: "Example not found" }, { success: false, message: "Example not found" }])(
    "plainCall treats a 2xx body saying %o as a refusal",
    async (body) => {
      serve(() => ({ status: 200, data: body }));
      const failure = await plainCall(get).catch((e) => e);
      expect(failure).toBeInstanceOf(ApiError);
      expect(errorText(failure)).toBe("Example not found");
    },
  );

  it("plainCall shows the HTTP failure's own message", async () => {
    serve(() => ({ status: 404, data: { message: "gone" } }));
    expect(errorText(await plainCall(get).catch((e) => e))).toBe("Request failed with status code 404");
  });
});

describe("servicePath", () => {
  it.each<[unknown, string]>([
    [7, "/folder/7/requests"],
    ["12", "/folder/12/requests"],
  ])("writes id %o", (id, path) => {
    expect(servicePath`/folder/${id}/requests`).toBe(path);
  });

  it.each<unknown>([0, -3, 1.5, "1/../2", "abc", "", null, undefined, NaN, "7?x=1", Number.MAX_SAFE_INTEGER + 2])(
    "refuses id %o before any call",
    (id) => {
      expect(() => servicePath`/folder/${id}/requests`).toThrow(ApiError);
    },
  );
});

describe("bearer and refusal handling", () => {
  it("sends the stored token as a bearer and nothing without one", async () => {
    const seen = serve(() => ({ status: 200, data: { status: true } }));
    await ServiceApiClient.get("/workspaces");
    expect(await saveSessionToken("  tok-1  ")).toBe(true);
    await ServiceApiClient.get("/workspaces");
    const auth = seen.map((c) => AxiosHeaders.from(c.headers).get("Authorization"));
    expect(auth).toEqual([undefined, "Bearer tok-1"]);
    expect(AxiosHeaders.from(seen[0].headers).get("Content-Type")).toBe("application/json");
  });

  it("ends the session once however many calls are refused together", async () => {
    await saveSessionToken("tok");
    document.cookie = "sid=1";
    const cleared = vi.spyOn(queryClient, "clear");
    const notified = vi.fn();
    const off = onSessionChange(notified);
    const teardown = vi.fn();
    setRealtimeTeardown(teardown);
    serve(() => ({ status: 401, data: { message: "Unauthenticated" } }));
    const calls = Array.from({ length: 5 }, () => ServiceApiClient.get("/workspaces").catch((e) => e));
    const failures = await Promise.all(calls);
    off();
    setRealtimeTeardown(null);
    expect(failures.every((f) => f instanceof AxiosError && f.response?.status === 401)).toBe(true);
    expect(SessionExpiredStore.getState().isOpen).toBe(true);
    expect(hasStoredSession()).toBe(false);
    expect(cleared).toHaveBeenCalledTimes(1);
    expect(notified).toHaveBeenCalledTimes(1);
    expect(teardown).toHaveBeenCalledTimes(1);
    expect(document.cookie).not.toContain("sid=1");

    // A later sign-in re-arms it.
    await saveSessionToken("tok2");
    expect(SessionExpiredStore.getState().isOpen).toBe(false);
    await ServiceApiClient.get("/workspaces").catch(() => {});
    expect(SessionExpiredStore.getState().isOpen).toBe(true);
    expect(cleared).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["a sign-in call", "/", "/login"],
    ["any call on the sign-in page", "/login", "/workspaces"],
  ])("%s clears the session without the dialog and leaves the latch released", async (_n, page, path) => {
    window.history.replaceState(null, "", page);
    await saveSessionToken("tok");
    const cleared = vi.spyOn(queryClient, "clear");
    serve(() => ({ status: 401 }));
    await ServiceApiClient.post(path, {}).catch(() => {});
    await ServiceApiClient.post(path, {}).catch(() => {});
    expect(SessionExpiredStore.getState().isOpen).toBe(false);
    expect(hasStoredSession()).toBe(false);
    expect(cleared).toHaveBeenCalledTimes(2);
  });

  it("does not end the session on other refusals", async () => {
    await saveSessionToken("tok");
    serve(() => ({ status: 403 }));
    await ServiceApiClient.get("/workspaces").catch(() => {});
    expect(hasStoredSession()).toBe(true);
  });
});
