// The active workspace as the variable inputs need it: the one named by the address's
// "workspace" parameter when the member has it, else the first of the member's list.
import { useSearchParams } from "react-router";
import type { Id } from "../../service/records";
import { useWorkspaces } from "../../service/queries";

export function useVariablesWorkspaceId(): Id | null {
  const [params] = useSearchParams();
  const data = useWorkspaces().data;
  const list = [...(data?.workspaces ?? []), ...(data?.invited_workspaces ?? [])];
  const wanted = params.get("workspace");
  const named = wanted !== null ? list.find((w) => String(w.id) === wanted) : undefined;
  return (named ?? list[0])?.id ?? null;
}
