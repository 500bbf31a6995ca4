import { useEffect, useMemo, useState } from "react";
import { isLargeBody, prettyBody } from "./pretty_body";
import { type BodyText, responseBodyText } from "./response_view";

/**
 * The Response tab's text, worked out once per body: at once for small bodies, in a
 * worker for large ones (null until it is ready). Example editing shows the body as is.
 */
export function useResponseBodyText(body: string, contentType: string, exampleEdit: boolean): BodyText | null {
  const large = !exampleEdit && isLargeBody(body);
  const immediate = useMemo<BodyText | null>(() => {
    if (exampleEdit) return { text: body, isJson: contentType.includes("json") };
    return large ? null : responseBodyText(body, contentType);
  }, [body, contentType, exampleEdit, large]);
  const [later, setLater] = useState<{ body: string; result: BodyText } | null>(null);
  useEffect(() => {
    if (!large) return;
    let current = true;
    void prettyBody(body).then((pretty) => {
      if (current) setLater({ body, result: pretty !== null ? { text: pretty, isJson: true } : { text: body, isJson: false } });
    });
    return () => {
      current = false;
    };
  }, [body, large]);
  if (immediate) return immediate;
  return later && later.body === body ? later.result : null;
}
