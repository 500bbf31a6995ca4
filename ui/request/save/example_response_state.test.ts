import { describe, expect, it } from "vitest";
import { type DisplayResponse, serializeExampleResponse, toExampleResponse } from "../example_response";
import { applyExampleResponsePatch, defaultExampleResponse, isExampleResponseDirty, storedExampleResponseToShow } from "./example_response_state";

const resp = (body: string, status = 200): DisplayResponse => ({ ...defaultExampleResponse, status, ok: status < 300, body, sizeBytes: body.length });
const pairOf = (r: DisplayResponse) => toExampleResponse(r);

describe("example response edits", () => {
  it("the first status edit starts from the default response; 404 is not ok", () => {
    expect(applyExampleResponsePatch(null, { status: 404 })).toEqual({ ...defaultExampleResponse, status: 404, ok: false });
  });

  it("a body edit sets the size to its UTF-8 length", () => {
    expect(applyExampleResponsePatch(resp("x"), { body: "é€" }).sizeBytes).toBe(5);
  });

  it.each([
    ["not an example tab", false, resp("a"), null, false],
    ["nothing shown", true, null, null, false],
    ["default response and no baseline", true, defaultExampleResponse, null, false],
    ["edited response and no baseline", true, resp("a"), null, true],
    ["same as the baseline", true, resp("a"), serializeExampleResponse(resp("a")), false],
    ["differs from the baseline", true, resp("b"), serializeExampleResponse(resp("a")), true],
  ] as const)("dirty when %s: %s", (_, isExample, shown, baseline, dirty) => {
    expect(isExampleResponseDirty(isExample, shown, baseline)).toBe(dirty);
  });
});

describe("showing an example's stored response", () => {
  const older = resp('{"v":1}');
  const newer = resp('{"v":2}');
  it.each([
    ["record without a response", {}, null, null, false, null],
    ["shown response has edits", pairOf(newer), older, null, true, null],
    ["tab already shows the record's response", pairOf(older), older, null, false, null],
    ["just saved from the tab, record not caught up", pairOf(older), newer, serializeExampleResponse(newer), false, null],
    ["the tabs moved the baseline to a newer copy", pairOf(newer), older, serializeExampleResponse(newer), false, '{\n  "v": 2\n}'],
    ["nothing stored for the tab", pairOf(older), null, null, false, '{\n  "v": 1\n}'],
  ] as const)("%s", (_, record, stored, baseline, dirty, shownBody) => {
    const shown = storedExampleResponseToShow({ record, stored, baselineExampleResponse: baseline, responseDirty: dirty });
    expect(shown?.body ?? null).toBe(shownBody);
  });
});
