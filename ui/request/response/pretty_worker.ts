// Formats large response bodies and indexes their rows away from the page's thread.
import { fastPrettyJson } from "./fast_pretty_json";
import { textRowStarts } from "./text_rows";

type Ask = { id: number; text: string; op: "pretty" | "rows" };

self.onmessage = (event: MessageEvent<Ask>) => {
  const { id, text, op } = event.data;
  if (op === "rows") {
    const rows = textRowStarts(text);
    (self as unknown as Worker).postMessage({ id, rows }, [rows.buffer]);
    return;
  }
  let pretty: string | null = null;
  try {
    pretty = fastPrettyJson(text);
  } catch {
    pretty = null;
  }
  // The rows of what will be shown come along, so the view needs no second job.
  const rows = textRowStarts(pretty ?? text);
  (self as unknown as Worker).postMessage({ id, pretty, rows }, [rows.buffer]);
};
