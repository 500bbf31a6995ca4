import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reloadCredentialCopy } from "../shell/credential_store";
import { fetchMemberProfile, loginFailure, pickToken, readLoginResult, sendLoginCode, verifyLoginCode } from "./login_calls";
import { hasStoredSession, sessionToken } from "./session";
import { isSessionExpiredOpen } from "./session_expired_store";
import { restoreService, serve } from "./testing/fake_service";


beforeEach(() => {
  sessionStorage.clear();
  reloadCredentialCopy();
});
afterEach(() => {
  restoreService();
  vi.restoreAllMocks();
});

describe("readLoginResult", () => {
  it.each<[string, unknown, object]>([
    ["a body that is not an object", "<html>", { status: false, message: "Unexpected response" }],
    ["success true beats status false", { success: true, status: false }, { status: true }],
    ["status text is not a boolean", { status: "true" }, { status: false }],
    [
      "otp texts replace a code field error",
      { status: false, errors: { otp: [" Wrong code ", ""], other: "x" }, fieldErrors: { code: "Bad" } },
      { fieldErrors: { code: "Wrong code" } },
    ],
    [
      "phone and cellphone texts gathered in key order",
      { status: false, errors: { cellphone: "C", phone: ["P1", "P2"] } },
      { fieldErrors: { mobile: "P1\nP2\nC" } },
    ],
    [
      "code, otp and verification_code texts gathered in key order",
      { status: false, errors: { verification_code: "V", code: "C", otp: "O" } },
      { fieldErrors: { code: "C\nO\nV" } },
    ],
    ["field errors kept when errors say nothing", { fieldErrors: { mobile: "Too short", code: "" } }, { fieldErrors: { mobile: "Too short" } }],
    ["token at top level goes into data", { status: true, access_token: " abc " }, { data: { token: "abc" } }],
    ["data copied with the picked token", { status: true, data: { is_new: true, member_token: "t" } }, { data: { is_new: true, member_token: "t", token: "t" } }],
  ])("%s", (_name, body, expected) => {
    expect(readLoginResult(body)).toMatchObject(expected);
  });

  it("leaves out what the body does not carry", () => {
    const result = readLoginResult({ status: true });
    expect(result).toEqual({ status: true });
  });

  it("picks the first non-blank token, top level before data", () => {
    expect(pickToken({ token: " ", member_token: "m", data: { token: "d" } })).toBe("m");
    expect(pickToken({ data: { access_token: " a " } })).toBe("a");
    expect(pickToken({ data: [{ token: "x" }] })).toBeUndefined();
  });

  it("reads failures without an answer as their message or a network error", () => {
    expect(loginFailure(new Error("boom"))).toEqual({ status: false, message: "boom" });
    expect(loginFailure("Connection refused")).toEqual({ status: false, message: "Network error" });
  });
});

describe("sign-in calls", () => {
  it("sends the phone exactly as typed with step 1", async () => {
    const calls = serve(() => ({ status: 200, data: { status: true, message: "Sent" } }));
    expect(await sendLoginCode(" 0912 345 678")).toEqual({ status: true, message: "Sent" });
    expect(calls).toMatchObject([{ method: "POST", url: "/login", body: { mobile: " 0912 345 678", step: 1 } }]);
  });

  it("reads a refused send from the answer body", async () => {
    serve(() => ({ status: 422, data: { status: false, message: "Invalid", errors: { phone: ["Bad number"] } } }));
    expect(await sendLoginCode("0912345678")).toMatchObject({ status: false, message: "Invalid", fieldErrors: { mobile: "Bad number" } });
  });

  it("reports a transport failure as a network error", async () => {
    serve(() => "network-failure");
    expect(await sendLoginCode("0912345678")).toEqual({ status: false, message: "Network error" });
  });

  it("saves the token found inside data and sends it on the next call", async () => {
    const calls = serve((call) =>
      call.url === "/login"
        ? { status: 200, data: { status: true, data: { member_token: " tok-1 ", is_new: false } } }
        : { status: 200, data: { data: { name: "Ana" } } },
    );
    const result = await verifyLoginCode("0912345678", "123456");
    expect(result.status).toBe(true);
    expect(calls[0].body).toEqual({ mobile: "0912345678", step: 2, code: "123456" });
    expect(sessionToken()).toBe("tok-1");
    await fetchMemberProfile();
    expect(calls[1].authorization).toBe("Bearer tok-1");
  });

  it.each<[string, unknown, string]>([
    ["the service's message", { status: true, message: "Welcome" }, "Welcome"],
    ["Request failed without one", { success: true, data: { is_new: true } }, "Request failed"],
  ])("fails a success without a token, showing %s", async (_name, body, message) => {
    serve(() => ({ status: 200, data: body }));
    const result = await verifyLoginCode("0912345678", "123456");
    expect(result).toMatchObject({ status: false, message });
    expect(hasStoredSession()).toBe(false);
  });

  it("fails when the token cannot be stored", async () => {
    serve(() => ({ status: 200, data: { status: true, token: "tok" } }));
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    expect(await verifyLoginCode("0912345678", "123456")).toMatchObject({
      status: false,
      message: "Could not save login session locally.",
    });
  });

  it("reads a 401 refusal of the code without opening the session-ended dialog", async () => {
    serve(() => ({ status: 401, data: { status: false, message: "Invalid code", errors: { code: ["Expired"] } } }));
    const result = await verifyLoginCode("0912345678", "000000");
    expect(result).toMatchObject({ status: false, message: "Invalid code", fieldErrors: { code: "Expired" } });
    expect(isSessionExpiredOpen()).toBe(false);
  });
});

describe("fetchMemberProfile", () => {
  it.each<[string, unknown, object]>([
    ["profile from data.phone, status true by default", { data: { phone: "0912" } }, { status: true, data: { mobile: "0912" } }],
    ["status false in the body is kept", { status: false, message: " Later ", name: "Ana" }, { status: false, message: "Later", data: { name: "Ana" } }],
    ["nothing usable", { status: true, data: {} }, { status: false, message: "Could not parse member info" }],
  ])("%s", async (_name, body, expected) => {
    serve(() => ({ status: 200, data: body }));
    expect(await fetchMemberProfile()).toEqual(expected);
  });

  it("never rejects on a refusal", async () => {
    serve(() => ({ status: 500, data: { message: "Down" } }));
    expect(await fetchMemberProfile()).toEqual({ status: false, message: "Down" });
  });
});
