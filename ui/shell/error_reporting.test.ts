import { describe, expect, it } from "vitest";
import { errorReportingOptions, scrubBreadcrumb, scrubUrl } from "./error_reporting";

describe("error reporting", () => {
  it.each([
    ["https://api.test/users?token=abc#frag", "https://api.test/users"],
    ["http://bob:secret@proxy.test:3128/x?y=1", "http://proxy.test:3128/x"],
    ["GET http://h.test/a?b=c failed", "GET http://h.test/a failed"],
    ["/relative/path", "/relative/path"],
    ["no url here", "no url here"],
  ])("scrubs %s", (input, output) => {
    expect(scrubUrl(input)).toBe(output);
  });

  it("scrubs the URLs a request and a navigation breadcrumb carry", () => {
    const fetchCrumb = scrubBreadcrumb({
      category: "fetch",
      data: { url: "https://u:p@x.test/q?key=1", method: "GET", "http.query": "?key=1" },
    });
    expect(fetchCrumb.data).toEqual({ url: "https://x.test/q", method: "GET" });
    const nav = scrubBreadcrumb({ category: "navigation", data: { from: "kobu://app/?a=1", to: "kobu://app/login?b=2" } });
    expect(nav.data).toEqual({ from: "kobu://app/", to: "kobu://app/login" });
  });

  it("samples traces at 0.2, ignores the expected errors and propagates no trace headers", () => {
    const options = errorReportingOptions("https://0123456789abcdef0123456789abcdef@ingest.test/42");
    expect(options.tracesSampleRate).toBe(0.2);
    expect(options.tracePropagationTargets).toEqual([]);
    expect(options.ignoreErrors).toEqual(["Canceled", "window.destroy not allowed by ACL"]);
    expect(options.integrations).toHaveLength(1);
  });
});
