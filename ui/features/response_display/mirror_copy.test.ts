import { describe, expect, it } from "vitest";
import { fastPrettyJson } from "../../request/response/fast_pretty_json";
import { HUGE_BODY_UNITS } from "../../request/response/pretty_body";
import { cutStoredBody, emptyDisplayEntry, type ResponseDisplayEntry } from "./display_entry";
import { mirrorCopy } from "./mirror_copy";

function hugeJson(): string {
  const parts: string[] = [];
  let length = 2;
  for (let i = 0; length <= HUGE_BODY_UNITS; i++) {
    const record = JSON.stringify({ id: i, name: `item ${i}`, tags: ["a"], owner: { id: i % 97 } });
    parts.push(record);
    length += record.length + 1;
  }
  return `[${parts.join(",")}]`;
}

const entryOf = (body: string): ResponseDisplayEntry => ({
  ...emptyDisplayEntry,
  response: { status: 200, statusText: "OK", ok: true, timeMs: 1, sizeBytes: body.length, headers: {}, body, contentType: "application/json" },
});

describe("mirrorCopy of a huge body", () => {
  const json = hugeJson();

  it.each([
    ["JSON, pretty-printed then cut", json, fastPrettyJson(json)!],
    ["no JSON past its last byte, cut as received", `${json}x`, `${json}x`],
  ])("stores %s as the whole printed text would be", async (_, body, whole) => {
    const copy = await mirrorCopy(entryOf(body));
    expect(copy.response!.body).toBe(cutStoredBody(whole));
  });
});
