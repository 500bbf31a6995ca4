// The request editor's sub-tabs and their count badges.

import type { EditorRequest, EditorSubTab } from "../editor_request";

export const subTabLabels: Record<EditorSubTab, string> = {
  params: "Params",
  auth: "Authorization",
  headers: "Headers",
  body: "Body",
  code: "Code",
};

/** The badge number of a sub-tab; no badge is shown for 0. */
export function subTabBadge(tab: EditorSubTab, request: EditorRequest): number {
  switch (tab) {
    case "params":
      return request.params.filter((r) => r.enabled && r.key !== "").length;
    case "headers":
      return request.headers.filter((r) => r.enabled && r.key !== "").length;
    case "auth":
      return request.authType !== "none" ? 1 : 0;
    case "body":
      return request.bodyType !== "none" ? 1 : 0;
    default:
      return 0;
  }
}

