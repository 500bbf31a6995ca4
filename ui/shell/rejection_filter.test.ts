import { describe, expect, it } from "vitest";
import { installRejectionFilter, isExpectedRejection } from "./rejection_filter";

class Canceled extends Error {
  constructor() {
    super("request aborted");
    this.name = "Canceled";
  }
}

describe("unhandled-rejection filter", () => {
  it.each<[string, unknown, boolean]>([
    ["the text Canceled", "Canceled", true],
    ["another case of it", "canceled", false],
    ["an error named Canceled", new Canceled(), true],
    ["an error whose message is Canceled", new Error("Canceled"), true],
    ["a message that only contains Canceled", new Error("Canceled by user"), false],
    ["the refused window destroy", "Command window.destroy not allowed by ACL", true],
    ["an ACL refusal naming destroy", new Error("plugin:x|destroy not allowed by ACL"), true],
    ["an ACL refusal of something else", "Command fs.read_text_file not allowed by ACL", false],
    ["window without an ACL refusal", "window closed", false],
    ["no reason at all", undefined, false],
    ["an object reason", { code: 1 }, false],
  ])("%s: suppressed %s", (_name, reason, suppressed) => {
    expect(isExpectedRejection(reason)).toBe(suppressed);
  });

  it("marks only the expected rejections as handled", () => {
    const remove = installRejectionFilter(window);
    const fire = (reason: unknown) => {
      const event = new Event("unhandledrejection", { cancelable: true }) as PromiseRejectionEvent;
      Object.defineProperty(event, "reason", { value: reason });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(fire("Canceled")).toBe(true);
    expect(fire("boom")).toBe(false);
    remove();
    expect(fire("Canceled")).toBe(false);
  });
});
