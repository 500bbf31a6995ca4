// The time zones the request log can show its times in; the setting stores the key.
export type LogTimezoneOption = { key: string; label: string };

export const logTimezoneOptions: readonly LogTimezoneOption[] = [
  { key: "UTC", label: "UTC" },
  { key: "Asia/Tehran", label: "Tehran (Asia/Tehran)" },
  { key: "Europe/London", label: "London" },
  { key: "America/New_York", label: "New York" },
  { key: "Asia/Tokyo", label: "Tokyo" },
];
