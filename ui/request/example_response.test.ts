import { describe, expect, it } from "vitest";
import {
  type DisplayResponse,
  exampleResponseBaseline,
  exampleStatus,
  readResponse,
  serializeExampleResponse,
  toExampleResponse,
  toStoredText,
} from "./example_response";

const info201 = '{"status":201,"message":"Created","headers":{"x-id":"7"},"timeMs":12,"sizeBytes":9,"contentType":"text/plain"}';

describe("readResponse with stored information", () => {
  it.each<[string, unknown, unknown, Partial<DisplayResponse> | null]>([
    [
      "compact info and a compact JSON body",
      '{"a":1}',
      info201,
      { status: 201, statusText: "Created", ok: true, body: '{\n  "a": 1\n}', headers: { "x-id": "7" }, timeMs: 12, sizeBytes: 9, contentType: "text/plain" },
    ],
    ["statusText in place of message", "x", '{"status":404,"statusText":"Not Found"}', { status: 404, statusText: "Not Found", ok: false }],
    ["info without a status", '{"a":1}', '{"headers":{}}', { status: 0, statusText: "", sizeBytes: 0, timeMs: 0, ok: false }],
    ["info that is not JSON", "é", "garbage", { status: 200, statusText: "OK", sizeBytes: 2, body: "é", contentType: "application/json" }],
    ["both empty texts", "", "", { status: 200, statusText: "OK", body: "", sizeBytes: 0 }],
    ["info object and no response", undefined, '{"status":500}', { status: 500, body: "" }],
    ["no response and unreadable info", undefined, "[]", null],
    ["content type from a header", "", '{"status":200,"headers":{"Content-Type":"text/html"}}', { contentType: "text/html" }],
    ["a commented stored body reads as its value", ' {"a":1} // c ', info201, { body: '{\n  "a": 1\n}' }],
    ["a quoted commented body keeps its layout", JSON.stringify(' {"a":1} // c '), info201, { body: ' {"a":1} // c ' }],
    ["an already parsed body", { a: [1] }, { status: 200 }, { body: '{\n  "a": [\n    1\n  ]\n}' }],
  ])("%s", (_name, response, info, expected) => {
    const read = readResponse(response, info);
    if (expected === null) expect(read).toBeNull();
    else expect(read).toMatchObject(expected);
  });
});

describe("readResponse of the response alone", () => {
  it.each<[string, unknown, Partial<DisplayResponse> | null]>([
    ["missing", undefined, null],
    ["blank", "  ", null],
    ["empty list", "[]", null],
    [
      "an envelope with status, message and data",
      '{"status":404,"message":"Nope","data":{"id":12345678901234567890}}',
      { status: 404, statusText: "Nope", ok: false, body: '{\n  "id": 12345678901234567890\n}', contentType: "application/json" },
    ],
    ["status as three digits", '{"status":"201","statusText":"Created","body":"{\\"a\\":1}"}', { status: 201, body: '{\n  "a": 1\n}' }],
    ["a list of one record", '[{"status":503,"headers":{"content-type":"text/plain"},"data":"down"}]', { status: 503, body: "down", contentType: "text/plain" }],
    ["a list of two", "[1,2]", { status: 200, body: "[\n  1,\n  2\n]" }],
    ["status out of range is no record", '{"status":600,"message":"m","data":1}', { status: 200, body: '{\n  "status": 600,\n  "message": "m",\n  "data": 1\n}' }],
    ["status without record members", '{"status":200}', { status: 200, body: '{\n  "status": 200\n}' }],
    ["plain text", "hello", { status: 200, statusText: "OK", body: "hello", sizeBytes: 5, headers: {} }],
    ["a JSON string holding JSON", JSON.stringify('{"a":1}'), { body: '{\n  "a": 1\n}' }],
    ["a number keeps its digits", "12345678901234567890", { body: "12345678901234567890" }],
    ["a record with a non-text body", '{"status":201,"message":"m","body":{"a":1}}', { status: 201, body: "", sizeBytes: 0 }],
    ["size from the record", '{"status":200,"sizeBytes":99,"data":"x"}', { sizeBytes: 99, timeMs: 0 }],
  ])("%s", (_name, response, expected) => {
    const read = readResponse(response);
    if (expected === null) expect(read).toBeNull();
    else expect(read).toMatchObject(expected);
  });
});

describe("toExampleResponse", () => {
  const display: DisplayResponse = {
    status: 200,
    statusText: "OK",
    ok: true,
    timeMs: 3.5,
    sizeBytes: 20,
    headers: { "content-type": "application/json" },
    body: '{\n  "id": 12345678901234567890, // c\n  "b": [1,],\n}',
    contentType: "application/json",
  };

  it("stores a JSON body compact, without comments, with every digit", () => {
    expect(toExampleResponse(display)).toEqual({
      response: '{"id":12345678901234567890,"b":[1]}',
      response_info: '{"status":200,"message":"OK","headers":{"content-type":"application/json"},"timeMs":3.5,"sizeBytes":20,"contentType":"application/json"}',
    });
  });

  it.each([
    ["  ", ""],
    ["<html>", "<html>"],
  ])("body %j is stored as %j", (body, stored) => {
    expect(toExampleResponse({ ...display, body }).response).toBe(stored);
  });

  it("survives a round trip through the stored pair", () => {
    const pair = toExampleResponse(display);
    const read = readResponse(pair.response, pair.response_info);
    expect(read).toMatchObject({ status: 200, timeMs: 3.5, sizeBytes: 20, headers: display.headers });
    expect(read?.body).toBe('{\n  "id": 12345678901234567890,\n  "b": [\n    1\n  ]\n}');
    expect(serializeExampleResponse(read as DisplayResponse)).toBe(
      JSON.stringify({ response: pair.response, response_info: pair.response_info }),
    );
  });

  it("the baseline is null when the example stores nothing", () => {
    expect(exampleResponseBaseline(undefined, undefined)).toBeNull();
    expect(exampleResponseBaseline('{"a":1}', info201)).toBe(
      JSON.stringify({ response: '{"a":1}', response_info: info201 }),
    );
  });
});

describe("toStoredText", () => {
  it.each([
    [undefined, null],
    [null, null],
    ["  ", null],
    [" x ", " x "],
    [5, "5"],
    [false, "false"],
    [{ a: [1] }, '{"a":[1]}'],
  ])("%j gives %j", (value, expected) => {
    expect(toStoredText(value)).toBe(expected);
  });
});

describe("exampleStatus", () => {
  it.each<[string, Record<string, unknown>, number | null]>([
    ["its own number", { status: 201 }, 201],
    ["its own text", { status: "404" }, 404],
    ["own status 0 falls to the info", { status: 0, response_info: '{"status":500}' }, 500],
    ["info without a status and a response", { response_info: '{"message":"x"}', response: "body" }, null],
    ["unreadable info and a response", { response_info: "nope", response: "body" }, 200],
    ["a response alone", { response: '{"status":418,"message":"teapot","data":""}' }, 418],
    ["a plain response alone", { response: "ok" }, 200],
    ["nothing", { status: "", response: "" }, null],
    ["garbage status", { status: "abc" }, null],
  ])("%s", (_name, example, expected) => {
    expect(exampleStatus(example)).toBe(expected);
  });
});
