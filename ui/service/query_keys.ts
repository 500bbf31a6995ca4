// The keys service data is cached under. Invalidating a key reaches every key that
// begins with it, so a workspace's key also covers its invitations.

type Id = number | string;

export const workspacesQueryKey = ["workspaces"] as const;
export const workspaceQueryKey = (workspaceId: Id | null | undefined) => ["workspace", workspaceId] as const;
export const workspaceInvitationsQueryKey = (workspaceId: Id | null | undefined) =>
  ["workspace", workspaceId, "invitations"] as const;
export const myInvitationsQueryKey = ["my-invitations"] as const;
export const exampleQueryKey = (requestId: Id | null | undefined, exampleId: Id | null | undefined) =>
  ["example", requestId, exampleId] as const;
export const memberProfileQueryKey = ["memberInfo"] as const;
export const appVersionsQueryKey = ["app-versions"] as const;
