import { describe, expect, it } from "vitest";
import type { SavedRequest } from "../../service/records";
import type { PreparedRequest } from "../../request/send_bridge";
import { runOneAutoRequest } from "./run_one";
import type { AutoRunTarget } from "./run_targets";

const proxy = { useSystemProxy: true, customProxyUrl: "http://proxy.test:3128", customProxyUsername: "u", customProxyPassword: "p" };

function target(fields: Partial<SavedRequest>): AutoRunTarget {
  const request = { id: 9, name: "R", method: "POST", url: "http://api.test/x", order: 1, examples: [], ...fields } as SavedRequest;
  return { requestId: 9, folderId: 1, projectId: 1, request };
}

async function sent(fields: Partial<SavedRequest>): Promise<PreparedRequest> {
  let seen: PreparedRequest | null = null;
  await runOneAutoRequest(target(fields), [{ name: "tok", value: "abc" }], proxy, async (r) => {
    seen = r;
    return { status: 200, statusText: "OK", ok: true, timeMs: 0, sizeBytes: 0, headers: {}, body: "", contentType: "" };
  });
  return seen!;
}

const json = { body_type: "json", body: '{"a":1}' };

describe("runOneAutoRequest", () => {
  it.each([
    ["a lower-case content-type row is the only content type", { ...json, headers: [{ key: "content-type", value: "text/plain" }] }, { "content-type": "text/plain" }],
    ["without a row the body's own type is sent", json, { "content-type": "application/json" }],
    [
      "two rows of one name in different case become one joined header",
      { headers: [{ key: "X-Tag", value: "a" }, { key: "x-tag", value: " b " }] },
      { "x-tag": "a, b" },
    ],
    [
      "bearer with an empty token leaves the Authorization row alone",
      { auth_type: "bearer_token", auth: JSON.stringify({ token: "" }), headers: [{ key: "Authorization", value: "Own {{tok}}" }] },
      { authorization: "Own abc" },
    ],
    [
      "bearer replaces an Authorization row whatever its case",
      { auth_type: "bearer_token", auth: JSON.stringify({ token: "{{tok}}" }), headers: [{ key: "authorization", value: "row" }] },
      { authorization: "Bearer abc" },
    ],
  ])("%s", async (_name, fields, headers) => {
    expect((await sent(fields as Partial<SavedRequest>)).headers).toEqual(headers);
  });

  it("passes the proxy settings and the body text, and times an answer that carries no time", async () => {
    let call: PreparedRequest | null = null;
    const outcome = await runOneAutoRequest(target(json as Partial<SavedRequest>), [], proxy, async (r) => {
      call = r;
      await new Promise((done) => setTimeout(done, 15));
      return { status: 201, statusText: "Created", ok: true, timeMs: 0, sizeBytes: 0, headers: {}, body: "", contentType: "" };
    });
    expect(call).toMatchObject({ method: "POST", url: "http://api.test/x", body: '{"a":1}', ...proxy });
    expect("response" in outcome && outcome.response.timeMs).toBeGreaterThanOrEqual(10);
  });

  it.each([
    ["a query in the URL with no stored rows", { url: "http://api.test/x?cors&a={{tok}}", params: "[]" }, "http://api.test/x?cors=&a=abc"],
    ["stored rows that match the URL", { url: "http://api.test/x?a=1", params: [{ key: "a", value: "1" }] }, "http://api.test/x?a=1"],
    ["a URL without a scheme", { url: "api.test/{{tok}}" }, "http://api.test/abc"],
  ])("sends %s as the editor would", async (_name, fields, url) => {
    expect((await sent(fields as Partial<SavedRequest>)).url).toBe(url);
  });

  it("fails the request on a header name the Fetch rules refuse, with their message", async () => {
    const outcome = await runOneAutoRequest(target({ headers: [{ key: "bad name", value: "x" }] }), [], proxy, async () => {
      throw new Error("sent anyway");
    });
    expect(outcome).toHaveProperty("error");
    expect((outcome as { error: string }).error).not.toBe("sent anyway");
  });
});
