// Formats large response bodies away from the page's thread.
import { fastPrettyJson } from "./fast_pretty_json";

type Ask = { id: number; text: string };

self.onmessage = (event: MessageEvent<Ask>) => {
  const { id, text } = event.data;
  let pretty: string | null = null;
  try {
    pretty = fastPrettyJson(text);
  } catch {
    pretty = null;
  }
  (self as unknown as Worker).postMessage({ id, pretty });
};
