// The active workspace lives in the address (`?workspace=`), checked against the member's
// workspace list and written back once decided.
import { useCallback, useEffect, useMemo, useRef } from "react";
import { useLocation, useNavigate } from "react-router";
import { useWorkspaces } from "../service/queries";
import type { WorkspaceSummary } from "../service/records";
import { addressWriteFor, chooseActiveId, type ListedWorkspace, mergeWorkspaceLists, paramFor, parseWorkspaceParam } from "./active_workspace_rules";
import { confirmDiscardingDirtyTabs } from "./tabs/unsaved_tabs_store";
import { sameId } from "./tree_helpers";

type Id = number | string;

export type ActiveWorkspace = {
  activeId: Id | null;
  active: ListedWorkspace | null;
  /** Resolves false when the user chose to stay with unsaved tabs. */
  setActiveId(id: Id | null | undefined): Promise<boolean>;
  workspaces: ListedWorkspace[];
  invitedWorkspaces: WorkspaceSummary[];
  isPending: boolean;
  isError: boolean;
  refetch: ReturnType<typeof useWorkspaces>["refetch"];
};

export function useActiveWorkspace(): ActiveWorkspace {
  const query = useWorkspaces();
  const location = useLocation();
  const navigate = useNavigate();
  const locationRef = useRef(location);
  locationRef.current = location;
  const lastWritten = useRef<Id | null | undefined>(undefined);

  const list = query.data;
  const workspaces = useMemo(() => mergeWorkspaceLists(list), [list]);
  const fromAddress = parseWorkspaceParam(new URLSearchParams(location.search).get("workspace"));
  const isPending = query.isPending;
  const activeId = chooseActiveId(fromAddress, isPending, workspaces);
  const active = activeId === null ? null : (workspaces.find((w) => sameId(w.id, activeId)) ?? null);

  const writeParam = useCallback(
    (id: Id | null | undefined) => {
      const current = locationRef.current;
      const params = new URLSearchParams(current.search);
      const next = paramFor(params.get("workspace"), id);
      if (next === "keep") return;
      if (next === "remove") params.delete("workspace");
      else params.set("workspace", next);
      const search = params.toString();
      navigate({ pathname: current.pathname, search: search ? `?${search}` : "", hash: current.hash }, { replace: true });
    },
    [navigate],
  );

  useEffect(() => {
    if (isPending) return;
    const text = new URLSearchParams(locationRef.current.search).get("workspace");
    const decision = addressWriteFor(text, activeId, lastWritten.current);
    if (decision.record) lastWritten.current = activeId;
    if (decision.param !== "keep") writeParam(activeId);
  }, [activeId, isPending, writeParam]);

  const setActiveId = useCallback(
    async (id: Id | null | undefined) => {
      const staying = id !== null && id !== undefined && activeId !== null && sameId(id, activeId);
      if (!staying && !(await confirmDiscardingDirtyTabs())) return false;
      lastWritten.current = id ?? null;
      writeParam(id);
      return true;
    },
    [activeId, writeParam],
  );

  return {
    activeId,
    active,
    setActiveId,
    workspaces,
    invitedWorkspaces: Array.isArray(list?.invited_workspaces) ? list!.invited_workspaces : [],
    isPending,
    isError: query.isError,
    refetch: query.refetch,
  };
}
