// The copy of an entry that leaves the page, worked out once per entry; large bodies
// are formatted off the page's hold so a big response never stalls the page while it
// is stored. Of a huge body only the part that the cut keeps is ever printed.

import { isHugeBody, prettyBody, prettyBodySync, prettyLines } from "../../request/response/pretty_body";
import { MAX_CACHED_BODY_UNITS, normaliseDisplayEntry, type ResponseDisplayEntry } from "./display_entry";

const copies = new WeakMap<ResponseDisplayEntry, Promise<ResponseDisplayEntry>>();

// One unit past the limit, so the cut (and its mark) falls exactly where it would on the whole text.
const hugePretty = (body: string): Promise<string | null> =>
  prettyLines(body).then((lines) => (lines ? lines.prefix(MAX_CACHED_BODY_UNITS + 1) : null));

export function mirrorCopy(entry: ResponseDisplayEntry): Promise<ResponseDisplayEntry> {
  const known = copies.get(entry);
  if (known) return known;
  const body = entry.response?.body;
  const copy =
    typeof body === "string" && body !== ""
      ? (isHugeBody(body) ? hugePretty(body) : prettyBody(body)).then((pretty) => normaliseDisplayEntry(entry, () => pretty))
      : Promise.resolve(normaliseDisplayEntry(entry, prettyBodySync));
  copies.set(entry, copy);
  return copy;
}
