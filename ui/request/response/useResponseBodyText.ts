import { useEffect, useMemo, useState } from "react";
import { isHugeBody, isLargeBody, prettyBody, prettyLines } from "./pretty_body";
import type { PrettyLines } from "./pretty_lines";
import { type BodyText, responseBodyText } from "./response_view";

/** What the Response tab shows: a text, or the pretty lines of a huge JSON body. */
export type ResponseBodyView = BodyText | { lines: PrettyLines; isJson: true };

async function viewOf(body: string): Promise<ResponseBodyView> {
  if (isHugeBody(body)) {
    const lines = await prettyLines(body);
    return lines ? { lines, isJson: true } : { text: body, isJson: false };
  }
  const pretty = await prettyBody(body);
  return pretty !== null ? { text: pretty, isJson: true } : { text: body, isJson: false };
}

/**
 * The Response tab's text, worked out once per body: at once for small bodies, off the
 * page's hold for large ones (null until it is ready). Example editing shows the body as is.
 */
export function useResponseBodyText(body: string, contentType: string, exampleEdit: boolean): ResponseBodyView | null {
  const large = !exampleEdit && isLargeBody(body);
  const immediate = useMemo<BodyText | null>(() => {
    if (exampleEdit) return { text: body, isJson: contentType.includes("json") };
    return large ? null : responseBodyText(body, contentType);
  }, [body, contentType, exampleEdit, large]);
  const [later, setLater] = useState<{ body: string; result: ResponseBodyView } | null>(null);
  useEffect(() => {
    if (!large) return;
    let current = true;
    void viewOf(body).then((result) => {
      if (current) setLater({ body, result });
    });
    return () => {
      current = false;
    };
  }, [body, large]);
  if (immediate) return immediate;
  return later && later.body === body ? later.result : null;
}
