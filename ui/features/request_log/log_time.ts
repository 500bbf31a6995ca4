// How a log entry's time reads in the chosen zone.

/** `locale` is the platform's default unless given (tests pin it). */
export function formatLogTime(text: string, timeZone: string, locale?: string): string {
  const date = new Date(text);
  if (Number.isNaN(date.getTime())) return text;
  try {
    return new Intl.DateTimeFormat(locale, {
      timeZone,
      year: "numeric",
      month: "short",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      second: "2-digit",
      // "hour12: false" writes midnight as 24:00 in some engines; h23 keeps it 00:00.
      hourCycle: "h23",
      timeZoneName: "short",
    }).format(date);
  } catch {
    // A zone the platform does not know.
    return date.toISOString();
  }
}
