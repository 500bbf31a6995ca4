import { describe, expect, it } from "vitest";
import { errorReportingOptions, scrubBreadcrumb, scrubUrl } from "./error_reporting";

describe("error reporting", () => {
  it.each([
    ["https://api.test/users?token=abc#frag", "https://api.test/users"],
    ["http://bob:secret@proxy.test:3128/x?y=1", "http://proxy.test:3128/x"],
    ["http://bob:p@ss@proxy.test/x", "http://proxy.test/x"],
    ["GET http://h.test/a?b=c failed", "GET http://h.test/a failed"],
    ["for url (http://u:p@h.test/a?key=K)", "for url (http://h.test/a)"],
    ["/relative/path", "/relative/path"],
    ["no url here", "no url here"],
  ])("scrubs %s", (input, output) => {
    expect(scrubUrl(input)).toBe(output);
  });

  it("scrubs the URLs a request, a navigation and a console breadcrumb carry", () => {
    const fetchCrumb = scrubBreadcrumb({
      category: "fetch",
      data: { url: "https://u:p@x.test/q?key=1", method: "GET", "http.query": "?key=1" },
    });
    expect(fetchCrumb.data).toEqual({ url: "https://x.test/q", method: "GET" });
    const nav = scrubBreadcrumb({ category: "navigation", data: { from: "kobu://app/?a=1", to: "kobu://app/login?b=2" } });
    expect(nav.data).toEqual({ from: "kobu://app/", to: "kobu://app/login" });
    const logged = scrubBreadcrumb({
      category: "console",
      message: "failed https://u:p@x.test/q?key=1 3",
      data: { arguments: ["failed", "https://u:p@x.test/q?key=1", 3], logger: "console" },
    });
    expect(logged.message).toBe("failed https://x.test/q 3");
    expect(logged.data).toEqual({ arguments: ["failed", "https://x.test/q", 3], logger: "console" });
  });

  it("samples traces at 0.2, ignores the expected errors and propagates no trace headers", () => {
    const options = errorReportingOptions("https://0123456789abcdef0123456789abcdef@ingest.test/42");
    expect(options.tracesSampleRate).toBe(0.2);
    expect(options.tracePropagationTargets).toEqual([]);
    expect(options.ignoreErrors).toEqual(["Canceled", "window.destroy not allowed by ACL"]);
    expect(options.integrations).toHaveLength(1);
  });
});

describe("error reporting switched on", () => {
  it("reports a rejection that quotes a URL without its password or query", async () => {
    const Sentry = await import("@sentry/react");
    const sent: string[] = [];
    Sentry.init({
      ...errorReportingOptions("http://0123456789abcdef0123456789abcdef@127.0.0.1:9/1"),
      integrations: [],
      transport: () => ({
        send: async (envelope) => {
          sent.push(JSON.stringify(envelope));
          return {};
        },
        flush: async () => true,
      }),
    });
    const text = "NetworkError: error sending request for url (http://alice:S3cretPW@127.0.0.1:1/api?key=K)";
    try {
      Sentry.captureException(new Error(text));
      Sentry.captureMessage(text);
      await Sentry.flush(2000);
    } finally {
      await Sentry.close();
    }
    expect(sent).toHaveLength(2);
    for (const envelope of sent) {
      expect(envelope).toContain("error sending request for url (http://127.0.0.1:1/api)");
      expect(envelope).not.toContain("S3cretPW");
      expect(envelope).not.toContain("alice");
    }
  });

  it("adds no tracing header to a request sent from the page", async () => {
    const { createServer } = await import("node:http");
    const Sentry = await import("@sentry/react");
    const axios = (await import("axios")).default;
    const seen: Record<string, unknown>[] = [];
    const server = createServer((req, res) => {
      seen.push(req.headers);
      res.writeHead(200, {
        "Access-Control-Allow-Origin": "*",
        "Access-Control-Allow-Headers": "*",
      });
      res.end("ok");
    });
    await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
    const port = (server.address() as { port: number }).port;
    // Loopback DSN and a transport that sends nothing: no report leaves this machine.
    const options = errorReportingOptions("http://0123456789abcdef0123456789abcdef@127.0.0.1:9/1");
    Sentry.init({
      ...options,
      tracesSampleRate: 1,
      transport: () => ({ send: async () => ({}), flush: async () => true }),
    });
    try {
      await Sentry.startSpan({ name: "send" }, () => axios.get(`http://127.0.0.1:${port}/x?token=1`));
      await fetch(`http://127.0.0.1:${port}/y`);
    } finally {
      await Sentry.close();
      await new Promise<void>((r) => server.close(() => r()));
    }
    const requests = seen.filter((h) => h["access-control-request-method"] === undefined);
    expect(requests.length).toBe(2);
    for (const headers of requests) {
      expect(headers["sentry-trace"]).toBeUndefined();
      expect(headers.baggage).toBeUndefined();
      expect(headers.traceparent).toBeUndefined();
    }
  });
});
