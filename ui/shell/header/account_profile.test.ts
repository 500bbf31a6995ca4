import { describe, expect, it } from "vitest";
import { profileFailureText, profileLines } from "./account_profile";

describe("profileLines", () => {
  it.each([
    [{ name: "Sara", mobile: "0912", email: "s@x.io" }, { displayName: "Sara", mobileLine: "0912", email: "s@x.io" }],
    [{ mobile: "0912" }, { displayName: "0912", mobileLine: null, email: null }],
    [{ email: "s@x.io" }, { displayName: "Account", mobileLine: null, email: "s@x.io" }],
    [{}, { displayName: "Account", mobileLine: null, email: null }],
    [undefined, { displayName: "Account", mobileLine: null, email: null }],
  ])("%j", (profile, lines) => expect(profileLines(profile)).toEqual(lines));

  it("reads a failure's message only from an error object", () => {
    expect(profileFailureText(new Error("Session gone"))).toBe("Session gone");
    expect(profileFailureText("nope")).toBe("Could not load profile");
  });
});
