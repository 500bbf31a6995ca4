// What the route "/" shows, from the session, the session-ended dialog and the state of
// the workspace list.
import { isUnauthorized } from "./reachability";

export type WorkspaceRouteInputs = {
  hasSession: boolean;
  sessionEndedOpen: boolean;
  listFetched: boolean;
  listPending: boolean;
  listFailed: boolean;
  failure: unknown;
};

export type WorkspaceRouteView = "login" | "load-error" | "page";

export function workspaceRouteView(i: WorkspaceRouteInputs): WorkspaceRouteView {
  if (!i.hasSession && !i.sessionEndedOpen) return "login";
  if (i.hasSession && i.listFetched && !i.listPending && i.listFailed && !isUnauthorized(i.failure) && !i.sessionEndedOpen) {
    return "load-error";
  }
  return "page";
}

export function isBootstrapping(i: Pick<WorkspaceRouteInputs, "hasSession" | "listFetched" | "listPending">): boolean {
  return i.hasSession && (!i.listFetched || i.listPending);
}
