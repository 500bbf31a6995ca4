import { describe, expect, it } from "vitest";
import { formatLogTime } from "./log_time";

describe("formatLogTime", () => {
  it.each([
    ["2025-03-01T09:05:07.123456+00:00", "UTC", "Mar 01, 2025, 09:05:07 UTC"],
    ["2025-03-01T09:05:07.123456+00:00", "Asia/Tehran", "Mar 01, 2025, 12:35:07 GMT+3:30"],
    ["2025-03-01T09:05:07+00:00", "Europe/London", "Mar 01, 2025, 09:05:07 GMT"],
    ["2025-07-01T09:05:07+00:00", "Europe/London", "Jul 01, 2025, 10:05:07 GMT+1"],
    ["2025-03-01T02:05:07+00:00", "America/New_York", "Feb 28, 2025, 21:05:07 EST"],
    ["2025-03-01T20:05:07+00:00", "Asia/Tokyo", "Mar 02, 2025, 05:05:07 GMT+9"],
    // Midnight on the 24-hour clock is 00, not 24.
    ["2025-03-01T00:05:07+00:00", "UTC", "Mar 01, 2025, 00:05:07 UTC"],
    ["2025-03-01T15:05:07+00:00", "Asia/Tokyo", "Mar 02, 2025, 00:05:07 GMT+9"],
  ])("%s in %s reads %s", (time, zone, shown) => {
    expect(formatLogTime(time, zone, "en-US")).toBe(shown);
  });

  it.each(["not a date", "", "2025-13-45T99:00:00Z"])("shows %o unchanged when it is no date", (text) => {
    expect(formatLogTime(text, "UTC", "en-US")).toBe(text);
  });

  it("falls back to the UTC ISO text for a zone the platform does not know", () => {
    expect(formatLogTime("2025-03-01T09:05:07.5+00:00", "Mars/Olympus", "en-US")).toBe("2025-03-01T09:05:07.500Z");
  });

  it("uses the platform's locale when none is given", () => {
    const time = "2025-03-01T09:05:07+00:00";
    expect(formatLogTime(time, "Asia/Tokyo")).toBe(formatLogTime(time, "Asia/Tokyo", Intl.DateTimeFormat().resolvedOptions().locale));
  });
});
