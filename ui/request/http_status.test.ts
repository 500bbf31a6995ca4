import { describe, expect, it } from "vitest";
import { exampleStatusPresets, parseStatusCode, statusClass, statusTextFor } from "./http_status";

describe("statusClass", () => {
  it.each([
    [undefined, "idle"],
    [Number.NaN, "idle"],
    [0, "idle"],
    [150, "idle"],
    [200, "success"],
    [299, "success"],
    [304, "redirect"],
    [404, "client"],
    [500, "server"],
    [600, "server"],
  ])("%j is %s", (code, expected) => {
    expect(statusClass(code)).toBe(expected);
  });
});

describe("statusTextFor", () => {
  it.each([
    [200, "OK"],
    [201, "Created"],
    [204, "No Content"],
    [301, "Moved Permanently"],
    [302, "Found"],
    [304, "Not Modified"],
    [400, "Bad Request"],
    [401, "Unauthorized"],
    [403, "Forbidden"],
    [404, "Not Found"],
    [409, "Conflict"],
    [422, "Unprocessable Entity"],
    [429, "Too Many Requests"],
    [500, "Internal Server Error"],
    [502, "Bad Gateway"],
    [503, "Service Unavailable"],
    [418, ""],
    [202, ""],
    [504, ""],
  ])("%i is %j", (code, phrase) => {
    expect(statusTextFor(code)).toBe(phrase);
  });
});

describe("parseStatusCode", () => {
  it.each([
    [" 404 ", 404],
    ["100", 100],
    ["599", 599],
    ["99", null],
    ["600", null],
    ["404.5", null],
    ["4o4", null],
    ["0x1F4", null],
    ["", null],
  ])("%j gives %j", (text, expected) => {
    expect(parseStatusCode(text)).toBe(expected);
  });
});

it("offers the quick picks in their groups", () => {
  expect(exampleStatusPresets.map((g) => [g.id, g.codes])).toEqual([
    ["success", [200, 201, 204]],
    ["client", [400, 401, 403, 404, 422]],
    ["server", [500, 502, 503]],
  ]);
});
