// The change hooks: each performs one service call and then brings the cache up to
// date from the answer, by invalidating keys, or not at all (the live event does it).
import { useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { keepCommentedText } from "../request/commented_json";
import { hasAuth } from "../workspace/tree_helpers";
import * as api from "./endpoints";
import {
  moveCachedExample,
  removeCachedExample,
  removeCachedFolder,
  removeCachedRequest,
  updateCachedRequest,
  upsertCachedChildFolder,
  upsertCachedExample,
  upsertCachedRequest,
  upsertCachedTopFolder,
} from "./cache_updaters";
import { sendLoginCode, verifyLoginCode } from "./login_calls";
import { normaliseExample, resourceOf, toNumber } from "./normalisers";
import {
  exampleQueryKey,
  myInvitationsQueryKey,
  workspaceInvitationsQueryKey,
  workspaceQueryKey,
  workspacesQueryKey,
} from "./query_keys";

type Id = number | string;
type Obj = Record<string, unknown>;
type MaybeId = Id | null | undefined;

export const INVALID_REQUEST_ID = "Invalid request id — re-open the request from the sidebar.";
const NO_WORKSPACE = "No workspace selected";
const NO_PROJECT = "No project selected";

const present = (id: MaybeId): id is Id => id !== null && id !== undefined && id !== "";

function requireId(id: MaybeId, message: string): Id {
  if (!present(id)) throw new Error(message);
  return id;
}

function requireRequestId(id: unknown): number {
  if (typeof id !== "number" || !Number.isInteger(id) || id <= 0) throw new Error(INVALID_REQUEST_ID);
  return id;
}

/** Marks the tree stale and refetches it in the background; the call does not wait for it. */
const refreshTree = (client: QueryClient, workspaceId: Id): void => {
  client.invalidateQueries({ queryKey: workspaceQueryKey(workspaceId) }).catch(() => undefined);
};

/**
 * A mutation whose cache effect runs only when the hook knows its workspace. The id is
 * taken when the call starts: a pending mutation is handed the options of later renders,
 * so one that ends after a workspace switch would otherwise edit the new workspace.
 */
function useTreeMutation<A, R>(
  workspaceId: MaybeId,
  call: (arg: A) => Promise<R>,
  effect?: (client: QueryClient, workspaceId: Id, answer: R, arg: A) => unknown,
) {
  const client = useQueryClient();
  return useMutation<R, unknown, A, { workspaceId: MaybeId }>({
    mutationFn: call,
    retry: false,
    onMutate: () => ({ workspaceId }),
    onSuccess: async (answer, arg, started) => {
      const wid = started?.workspaceId;
      if (effect && present(wid)) await effect(client, wid, answer, arg);
    },
  });
}

function usePlainMutation<A, R>(call: (arg: A) => Promise<R>, effect?: (client: QueryClient) => unknown) {
  const client = useQueryClient();
  return useMutation<R, unknown, A>({
    mutationFn: call,
    retry: false,
    onSuccess: async () => {
      if (effect) await effect(client);
    },
  });
}

const invalidateWorkspaces = (client: QueryClient) => client.invalidateQueries({ queryKey: workspacesQueryKey });

// Workspaces
export const useCreateWorkspace = () =>
  usePlainMutation((body: { name: string }) => api.createWorkspace(body), invalidateWorkspaces);
export const useUpdateWorkspace = () =>
  usePlainMutation(({ id, ...body }: { id: Id; name: string }) => api.updateWorkspace(id, body), invalidateWorkspaces);
export const useDeleteWorkspace = () => usePlainMutation((id: Id) => api.deleteWorkspace(id), invalidateWorkspaces);

// Projects reach the cached tree through their live events; the tree is refreshed as
// well so the change shows while live sync is down (applying both is idempotent).
export const useCreateProject = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (body: { name: string; color?: unknown }) => api.createWorkspaceProject(requireId(workspaceId, NO_WORKSPACE), body),
    refreshTree,
  );
export const useUpdateProject = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ projectId, ...body }: { projectId: Id; name: string }) =>
      api.updateWorkspaceProject(requireId(workspaceId, NO_WORKSPACE), projectId, body),
    refreshTree,
  );
export const useDeleteProject = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (projectId: Id) => api.deleteWorkspaceProject(requireId(workspaceId, NO_WORKSPACE), projectId),
    refreshTree,
  );

// Folders
const isRename = (body: object) => "name" in body;

export const useCreateFolder = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (arg: { projectId: Id; name: string }) => api.createFolder(arg.projectId, { name: arg.name }),
    (client, wid, answer, arg) => {
      const record = resourceOf(answer);
      if (record) upsertCachedTopFolder(client, wid, arg.projectId, record);
    },
  );

/** The workspace id is optional: with it, a rename also refreshes that workspace's tree. */
export const useUpdateFolder = (workspaceId?: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ projectId, folderId, ...body }: { projectId: Id; folderId: Id } & api.FolderChange) =>
      api.updateFolder(projectId, folderId, body as api.FolderChange),
    (client, wid, _answer, arg) => (isRename(arg) ? refreshTree(client, wid) : undefined),
  );

export const useDeleteFolder = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (arg: { projectId: Id; folderId: Id }) => api.deleteFolder(arg.projectId, arg.folderId),
    (client, wid, _answer, arg) => removeCachedFolder(client, wid, arg.folderId),
  );

export const useDuplicateFolder = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ projectId, folderId, ...body }: { projectId: Id; folderId: Id; parent_id: number | null }) =>
      api.duplicateFolder(projectId, folderId, body),
    refreshTree,
  );

export const useCreateChildFolder = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (arg: { folderId: Id; name: string }) => api.createChildFolder(arg.folderId, { name: arg.name }),
    (client, wid, answer, arg) => {
      const record = resourceOf(answer);
      if (record) upsertCachedChildFolder(client, wid, arg.folderId, record);
    },
  );

/** The workspace id is optional: with it, a rename also refreshes that workspace's tree. */
export const useUpdateChildFolder = (workspaceId?: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ folderId, childId, ...body }: { folderId: Id; childId: Id } & api.FolderChange) =>
      api.updateChildFolder(folderId, childId, body as api.FolderChange),
    (client, wid, _answer, arg) => (isRename(arg) ? refreshTree(client, wid) : undefined),
  );

export const useDeleteChildFolder = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (arg: { folderId: Id; childId: Id }) => api.deleteChildFolder(arg.folderId, arg.childId),
    (client, wid, _answer, arg) => removeCachedFolder(client, wid, arg.childId),
  );

export const useDuplicateChildFolder = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ folderId, childId, ...body }: { folderId: Id; childId: Id; parent_id: number | null }) =>
      api.duplicateChildFolder(folderId, childId, body),
    refreshTree,
  );

// Requests

/** A commented JSON body that the service stored without its comments keeps them. */
export function keepSentBodyText(record: Obj, sentBody: unknown): Obj {
  if (typeof sentBody !== "string" || sentBody.trim() === "") return record;
  const stored = record.body;
  const body = stored === null || stored === undefined ? sentBody : keepCommentedText(sentBody, stored);
  return { ...record, body };
}

/** An answer without authorisation never wipes the authorisation just sent. */
export function keepSentAuth(record: Obj, sent: Obj): Obj {
  if (!hasAuth(sent) || hasAuth(record)) return record;
  return {
    ...record,
    auth_type: sent.auth_type,
    auth: sent.auth,
    auth_send: sent.auth_send === null || sent.auth_send === undefined ? record.auth_send : sent.auth_send,
  };
}

export const useCreateRequest = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ folderId, ...body }: { folderId: Id } & Obj) => api.createRequest(folderId, body),
    (client, wid, answer, arg) => {
      const record = resourceOf(answer);
      if (record) upsertCachedRequest(client, wid, arg.folderId, record);
    },
  );

export const useUpdateRequest = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    async ({ folderId, requestId, ...body }: { folderId: Id; requestId: number } & Obj) =>
      api.updateRequest(folderId, requireRequestId(requestId), body),
    async (client, wid, answer, arg) => {
      const { folderId, requestId, ...sent } = arg;
      let record: Obj = resourceOf(answer) ?? sent;
      record = keepSentBodyText(record, sent.body);
      record = keepSentAuth(record, sent);
      const target = sent.folder_id === null || sent.folder_id === undefined ? undefined : Number(sent.folder_id);
      updateCachedRequest(client, wid, requestId, record, target === undefined ? {} : { toFolderId: target });
      if (target !== undefined && target !== Number(folderId)) {
        await client.invalidateQueries({ queryKey: ["example", requestId] });
      }
    },
  );

export const useDeleteRequest = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    async (arg: { folderId: Id; requestId: number }) => api.deleteRequest(arg.folderId, requireRequestId(arg.requestId)),
    (client, wid, _answer, arg) => removeCachedRequest(client, wid, arg.folderId, arg.requestId),
  );

export const useDuplicateRequest = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ folderId, requestId, ...body }: { folderId: Id; requestId: Id; folder_id: Id; name?: string }) =>
      api.duplicateRequest(folderId, requestId, body),
    (client, wid, answer, arg) => {
      const record = resourceOf(answer);
      if (!record) return refreshTree(client, wid);
      const folder = toNumber(record.folder_id) ?? toNumber(record.folderId) ?? arg.folderId;
      upsertCachedRequest(client, wid, folder, record);
    },
  );

// Examples
export const useCreateExample = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ requestId, ...body }: { requestId: Id } & Obj) => api.createExample(requestId, body),
    (client, wid, answer, arg) => {
      const record = resourceOf(answer);
      if (record) upsertCachedExample(client, wid, arg.requestId, record);
    },
  );

export const useUpdateExample = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ requestId, exampleId, ...body }: { requestId: Id; exampleId: Id } & Obj) =>
      api.updateExample(requestId, exampleId, body),
    async (client, wid, answer, arg) => {
      const { requestId, exampleId, ...sent } = arg;
      if (sent.request_id !== null && sent.request_id !== undefined && Number(sent.request_id) !== Number(requestId)) {
        moveCachedExample(client, wid, exampleId, requestId, sent.request_id as Id);
        await client.invalidateQueries({ queryKey: exampleQueryKey(sent.request_id as Id, exampleId) });
        return;
      }
      const record = resourceOf(answer);
      if (!record) return;
      const given = (value: unknown) => value !== null && value !== undefined;
      let example: Obj = {
        ...record,
        ...sent,
        id: exampleId,
        response: given(sent.response) ? sent.response : record.response,
        response_info: given(sent.response_info) ? sent.response_info : record.response_info,
      };
      example = normaliseExample(keepSentBodyText(example, sent.body));
      upsertCachedExample(client, wid, requestId, example);
      client.setQueryData(exampleQueryKey(requestId, exampleId), example);
    },
  );

export const useDeleteExample = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (arg: { requestId: Id; exampleId: Id }) => api.deleteExample(arg.requestId, arg.exampleId),
    (client, wid, _answer, arg) => {
      removeCachedExample(client, wid, arg.requestId, arg.exampleId);
      client.removeQueries({ queryKey: exampleQueryKey(arg.requestId, arg.exampleId) });
    },
  );

export const useDuplicateExample = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ requestId, exampleId, ...body }: { requestId: Id; exampleId: Id; name: string; request_id: Id }) =>
      api.duplicateExample(requestId, exampleId, body),
    (client, wid, answer, arg) => {
      const record = resourceOf(answer);
      if (!record) return refreshTree(client, wid);
      upsertCachedExample(client, wid, arg.requestId, record);
    },
  );

// Import and export
export const useImportCollection = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (collection: unknown) => api.importCollection(requireId(workspaceId, NO_WORKSPACE), collection),
    refreshTree,
  );

export const useExportProject = (workspaceId: MaybeId) =>
  useTreeMutation(workspaceId, (projectId: Id) => api.fetchProjectExport(requireId(workspaceId, NO_WORKSPACE), projectId));

// Project variables
export const useCreateEnvironmentVariable = (workspaceId: MaybeId, projectId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (body: { name: string; value: string }) => api.createEnvironmentVariable(requireId(projectId, NO_PROJECT), body),
    refreshTree,
  );
export const useUpdateEnvironmentVariable = (workspaceId: MaybeId, projectId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    ({ envId, ...body }: { envId: Id; name: string; value: string }) =>
      api.updateEnvironmentVariable(requireId(projectId, NO_PROJECT), envId, body),
    refreshTree,
  );
export const useDeleteEnvironmentVariable = (workspaceId: MaybeId, projectId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (envId: Id) => api.deleteEnvironmentVariable(requireId(projectId, NO_PROJECT), envId),
    refreshTree,
  );

// Members and invitations
const refreshInvitations = (client: QueryClient, workspaceId: Id) =>
  client.invalidateQueries({ queryKey: workspaceInvitationsQueryKey(workspaceId) });

export const useInviteMember = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (body: { mobile: string }) => api.inviteMember(requireId(workspaceId, NO_WORKSPACE), body),
    refreshInvitations,
  );
export const useRevokeInvitation = (workspaceId: MaybeId) =>
  useTreeMutation(
    workspaceId,
    (invitationId: Id) => api.revokeInvitation(requireId(workspaceId, NO_WORKSPACE), invitationId),
    refreshInvitations,
  );
export const useRespondToInvitation = () =>
  usePlainMutation(
    (arg: { invitationId: Id; status: "accepted" | "rejected" }) => api.respondToInvitation(arg.invitationId, arg.status),
    (client) =>
      Promise.all([
        client.invalidateQueries({ queryKey: myInvitationsQueryKey }),
        client.invalidateQueries({ queryKey: workspacesQueryKey }),
      ]),
  );

export const useApplyReferral = () =>
  usePlainMutation((body: { mobile: string; referral_code: string }) => api.applyReferral(body));

// Sign-in steps: they resolve with a result and never reject.
export const useSendLoginCode = () => usePlainMutation((mobile: string) => sendLoginCode(mobile));
export const useVerifyLoginCode = () =>
  usePlainMutation((arg: { phone: string; otp: string }) => verifyLoginCode(arg.phone, arg.otp));
