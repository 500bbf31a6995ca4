// The copy of an entry that leaves the page, worked out once per entry; large bodies
// are formatted in a worker so a big response never stalls the page while it is stored.

import { prettyBody, prettyBodySync } from "../../request/response/pretty_body";
import { normaliseDisplayEntry, type ResponseDisplayEntry } from "./display_entry";

const copies = new WeakMap<ResponseDisplayEntry, Promise<ResponseDisplayEntry>>();

export function mirrorCopy(entry: ResponseDisplayEntry): Promise<ResponseDisplayEntry> {
  const known = copies.get(entry);
  if (known) return known;
  const body = entry.response?.body;
  const copy =
    typeof body === "string" && body !== ""
      ? prettyBody(body).then((pretty) => normaliseDisplayEntry(entry, () => pretty))
      : Promise.resolve(normaliseDisplayEntry(entry, prettyBodySync));
  copies.set(entry, copy);
  return copy;
}
