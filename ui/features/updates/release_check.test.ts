import { describe, expect, it } from "vitest";
import type { AppVersion } from "../../service/records";
import { evaluateReleases } from "./release_check";

const list: AppVersion[] = [{ version: "1.0.7", status: "latest" }];
const newer: AppVersion[] = [{ version: "1.1.0", status: "latest" }];

describe("evaluateReleases", () => {
  it.each([
    ["same version, requested", list, "1.0.7", null, "requested", { kind: "up-to-date", remember: "1.0.7", toast: "You're on the latest version (v1.0.7)." }],
    ["same version, automatic", list, "1.0.7", null, "automatic", { kind: "up-to-date", remember: "1.0.7", toast: null }],
    ["empty list, requested, no installed version", [], null, null, "requested", { kind: "up-to-date", remember: null, toast: "You're on the latest version." }],
    ["known version, automatic", newer, "1.0.7", "1.1.0", "automatic", { kind: "quiet" }],
    ["known version, requested", newer, "1.0.7", "1.1.0", "requested", { kind: "offer", release: newer[0] }],
    ["no installed version yet", list, null, null, "automatic", { kind: "offer", release: list[0] }],
    ["a pre-release of the installed version", [{ version: "1.0.7-beta", status: "latest" }], "1.0.7", null, "automatic", { kind: "up-to-date", remember: "1.0.7-beta", toast: null }],
  ] as const)("%s", (_name, releases, installed, known, kind, want) => {
    expect(evaluateReleases(releases, installed, known, kind)).toEqual(want);
  });

  it("does not throw on a malformed list", () => {
    const malformed = [{ status: "old" }, { version: 3 }, { version: "0.9.0" }] as unknown as AppVersion[];
    expect(evaluateReleases(malformed, "1.0.0", null, "automatic")).toEqual({ kind: "up-to-date", remember: "0.9.0", toast: null });
  });
});
