import { describe, expect, it } from "vitest";
import type { DownloadEvent } from "../../shell/desktop/updater";
import { applyDownloadEvent, INSTALL_START, updaterErrorText } from "./updater_rules";

describe("updaterErrorText", () => {
  it.each([
    [new Error("HTTP 404 from feed"), "No published release found on GitHub yet. Publish a release (tag v0.1.x) with latest.json."],
    ["Signature verification failed", "Update signature mismatch. Reinstall the app from the same signing key as CI releases."],
    ["network error: feed not found", "No published release found on GitHub yet. Publish a release (tag v0.1.x) with latest.json."],
    [new Error("Failed to fetch"), "Could not reach the update server. Check your internet connection."],
    ["disk full", "disk full"],
    ["", "Could not check for updates."],
    [undefined, "Could not check for updates."],
  ])("%j reads %j", (failure, want) => {
    expect(updaterErrorText(failure)).toBe(want);
  });
});

describe("applyDownloadEvent", () => {
  const run = (events: DownloadEvent[]) => events.reduce(applyDownloadEvent, INSTALL_START);
  it.each<[string, DownloadEvent[], number, boolean]>([
    ["half of the announced length", [{ event: "Started", data: { contentLength: 200 } }, { event: "Progress", data: { chunkLength: 100 } }], 50, false],
    ["no length stays at 0", [{ event: "Started", data: {} }, { event: "Progress", data: { chunkLength: 999 } }], 0, false],
    ["more than announced is capped", [{ event: "Started", data: { contentLength: 10 } }, { event: "Progress", data: { chunkLength: 25 } }], 100, false],
    ["finished", [{ event: "Started", data: {} }, { event: "Finished" }], 100, true],
  ])("%s", (_name, events, progress, finished) => {
    expect(run(events)).toMatchObject({ progress, finished });
  });
});
