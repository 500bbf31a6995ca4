// The query hooks that load service data into the cache. Every query waits for a
// stored member session, tested at each render.
import { useQuery } from "@tanstack/react-query";
import { fetchAppVersions, fetchExample, fetchMyInvitations, fetchWorkspaceDetail, fetchWorkspaceInvitations, fetchWorkspaces } from "./endpoints";
import { fetchMemberProfile } from "./login_calls";
import {
  appVersionsQueryKey,
  exampleQueryKey,
  memberProfileQueryKey,
  myInvitationsQueryKey,
  workspaceInvitationsQueryKey,
  workspaceQueryKey,
  workspacesQueryKey,
} from "./query_keys";
import type { AppVersion, MemberProfile, ReceivedInvitation, RequestExample, Workspace, WorkspaceInvitation, WorkspaceList } from "./records";
import { hasStoredSession } from "./session";

type Id = number | string;

const given = (id: Id | null | undefined): id is Id => id !== null && id !== undefined && id !== "";

export function useWorkspaces() {
  return useQuery<WorkspaceList>({
    queryKey: workspacesQueryKey,
    queryFn: async () => (await fetchWorkspaces()) ?? { workspaces: [], invited_workspaces: [] },
    enabled: hasStoredSession(),
    staleTime: 30_000,
  });
}

export function useWorkspaceDetail(workspaceId: Id | null | undefined) {
  return useQuery<Workspace | null>({
    queryKey: workspaceQueryKey(workspaceId),
    queryFn: async () => (given(workspaceId) ? ((await fetchWorkspaceDetail(workspaceId)) ?? null) : null),
    enabled: hasStoredSession() && given(workspaceId),
    staleTime: Infinity,
    refetchOnReconnect: false,
  });
}

export function useMemberProfile(enabled = true) {
  return useQuery<MemberProfile>({
    queryKey: memberProfileQueryKey,
    queryFn: async () => {
      const result = await fetchMemberProfile();
      if (!result.status || !result.data) throw new Error(result.message || "Failed to load profile");
      return result.data;
    },
    enabled: hasStoredSession() && enabled,
    staleTime: 60_000,
  });
}

export function useExampleDetail(requestId: Id | null | undefined, exampleId: Id | null | undefined, enabled = true) {
  return useQuery<RequestExample>({
    queryKey: exampleQueryKey(requestId, exampleId),
    queryFn: () => fetchExample(requestId!, exampleId!) as Promise<RequestExample>,
    enabled: hasStoredSession() && enabled && given(requestId) && given(exampleId),
    staleTime: 60_000,
  });
}

export function useWorkspaceInvitations(workspaceId: Id | null | undefined) {
  return useQuery<WorkspaceInvitation[]>({
    queryKey: workspaceInvitationsQueryKey(workspaceId),
    queryFn: async () => (given(workspaceId) ? ((await fetchWorkspaceInvitations(workspaceId)) ?? []) : []),
    enabled: hasStoredSession() && given(workspaceId),
    staleTime: 20_000,
  });
}

export function useMyInvitations() {
  return useQuery<ReceivedInvitation[]>({
    queryKey: myInvitationsQueryKey,
    queryFn: async () => (await fetchMyInvitations()) ?? [],
    enabled: hasStoredSession(),
    staleTime: 300_000,
  });
}

export function useAppVersions() {
  return useQuery<AppVersion[]>({
    queryKey: appVersionsQueryKey,
    queryFn: async () => (await fetchAppVersions()) ?? [],
    enabled: hasStoredSession(),
    staleTime: 300_000,
    retry: 1,
  });
}
