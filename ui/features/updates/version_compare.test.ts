import { describe, expect, it } from "vitest";
import type { AppVersion } from "../../service/records";
import { compareVersions, isNewerVersion, pickRelease } from "./version_compare";

describe("compareVersions", () => {
  it.each([
    ["1.0.10", "1.0.9", 1],
    ["1.0.9", "1.0.10", -1],
    ["v1.2.0", "1.2.0", 0],
    ["V2.0.0", "v1.9.9", 1],
    ["1.0.0-beta", "1.0.0", -1],
    ["1.0.0", "1.0.0-rc.1", 1],
    ["1.0.0-alpha", "1.0.0-beta", -1],
    ["1.0.0-beta.2", "1.0.0-beta.11", -1],
    ["1.0.0-1", "1.0.0-alpha", -1],
    ["1.0.0-alpha", "1.0.0-alpha.1", -1],
    ["1.0", "1.0.0", 0],
    ["1.0.0+build.7", "1.0.0", 0],
    ["2.0.0-RC.1", "2.0.0-rc.1", 0],
    ["10.0.0", "9.99.99", 1],
  ])("%s against %s gives %i", (a, b, want) => {
    expect(compareVersions(a, b)).toBe(want);
  });
});

describe("isNewerVersion", () => {
  it.each([
    ["1.0.0-beta", "1.0.0", false],
    ["1.0.1", "1.0.0", true],
    ["v1.0.7", "1.0.7", false],
    ["1.0.7", "1.0.8", false],
    ["1.0.0", null, true],
    ["1.0.0", "  ", true],
    ["  ", "1.0.0", false],
    ["", null, false],
  ])("%j over installed %j: %s", (candidate, installed, want) => {
    expect(isNewerVersion(candidate, installed)).toBe(want);
  });
});

const release = (version: string, status = "old"): AppVersion => ({ version, status });

describe("pickRelease", () => {
  it.each<[string, AppVersion[], string | undefined]>([
    ["empty list", [], undefined],
    ["highest without a latest mark", [release("1.0.9"), release("1.0.10")], "1.0.10"],
    ["the latest mark wins over a higher version", [release("1.0.10"), release("1.0.9", "latest")], "1.0.9"],
    ["a release above its pre-release", [release("2.0.0-beta"), release("2.0.0")], "2.0.0"],
    ["entries without a version are skipped", [{ status: "latest" } as unknown as AppVersion, release("1.0.1")], "1.0.1"],
    ["only versionless entries give none", [{ status: "old" } as unknown as AppVersion, release("  ")], undefined],
    ["entries that are no records are skipped", [null, 7, release("1.0.2")] as unknown as AppVersion[], "1.0.2"],
  ])("%s", (_name, list, want) => {
    expect(pickRelease(list)?.version).toBe(want);
  });

  it("keeps the earlier of two equal versions", () => {
    const first = { ...release("1.2.0"), description: "first" };
    expect(pickRelease([first, release("v1.2.0"), release("1.1.0")])).toBe(first);
  });
});
