// Every change and read call of the service's HTTP API other than sign-in and profile.
import { envelopeCall, plainCall, servicePath as p } from "./api_client";
import { serviceCall, type HttpMethod } from "./service_call";
import { isObject, normaliseWorkspace, unwrapWorkspaceDetail } from "./normalisers";
import type { AppVersion, ReceivedInvitation, Workspace, WorkspaceInvitation, WorkspaceList } from "./records";

type Id = number | string;
type Body = Record<string, unknown>;

const envelope = <T = unknown>(method: HttpMethod, path: string, body?: unknown) =>
  envelopeCall(() => serviceCall(method, path, body)) as Promise<T>;
const plain = <T = unknown>(method: HttpMethod, path: string, body?: unknown) =>
  plainCall(() => serviceCall(method, path, body)) as Promise<T>;

// Workspaces
export const fetchWorkspaces = async () => envelope<WorkspaceList | undefined>("GET", "/workspaces");

export async function fetchWorkspaceDetail(workspaceId: Id): Promise<Workspace | null> {
  const data = unwrapWorkspaceDetail(await envelope("GET", p`/workspaces/${workspaceId}`));
  return isObject(data) ? normaliseWorkspace(data) : null;
}

export const createWorkspace = async (body: { name: string }) => envelope("POST", "/workspaces", { name: body.name });
export const updateWorkspace = async (workspaceId: Id, body: { name: string }) =>
  envelope("PATCH", p`/workspaces/${workspaceId}`, { name: body.name });
export const deleteWorkspace = async (workspaceId: Id) => envelope("DELETE", p`/workspaces/${workspaceId}`);

// Projects
export const createWorkspaceProject = async (workspaceId: Id, body: { name: string; color?: unknown }) =>
  envelope("POST", p`/workspace/${workspaceId}/projects`, { name: body.name, color: body.color });
export const updateWorkspaceProject = async (workspaceId: Id, projectId: Id, body: { name: string }) =>
  envelope("PATCH", p`/workspace/${workspaceId}/projects/${projectId}`, { name: body.name });
export const deleteWorkspaceProject = async (workspaceId: Id, projectId: Id) =>
  envelope("DELETE", p`/workspace/${workspaceId}/projects/${projectId}`);

// Folders: top-level ones under their project, nested ones under their parent folder.
export type FolderRename = { name: string };
export type FolderMove = { parent_id: number | null; project_id: Id };
export type FolderChange = FolderRename | FolderMove;

function folderChangeBody(body: FolderChange): Body {
  return "name" in body ? { name: body.name } : { parent_id: body.parent_id, project_id: body.project_id };
}

export const createFolder = async (projectId: Id, body: { name: string }) =>
  envelope("POST", p`/project/${projectId}/folders`, { name: body.name });
export const updateFolder = async (projectId: Id, folderId: Id, body: FolderChange) =>
  envelope("PATCH", p`/project/${projectId}/folders/${folderId}`, folderChangeBody(body));
export const deleteFolder = async (projectId: Id, folderId: Id) =>
  envelope("DELETE", p`/project/${projectId}/folders/${folderId}`);
export const duplicateFolder = async (projectId: Id, folderId: Id, body: { parent_id: number | null }) =>
  envelope("POST", p`/project/${projectId}/folders/${folderId}/duplicate`, { parent_id: body.parent_id });

export const createChildFolder = async (folderId: Id, body: { name: string }) =>
  envelope("POST", p`/folder/${folderId}/children`, { name: body.name });
export const updateChildFolder = async (folderId: Id, childId: Id, body: FolderChange) =>
  envelope("PATCH", p`/folder/${folderId}/children/${childId}`, folderChangeBody(body));
export const deleteChildFolder = async (folderId: Id, childId: Id) =>
  envelope("DELETE", p`/folder/${folderId}/children/${childId}`);
export const duplicateChildFolder = async (folderId: Id, childId: Id, body: { parent_id: number | null }) =>
  envelope("POST", p`/folder/${folderId}/children/${childId}/duplicate`, { parent_id: body.parent_id });

// Requests. The save body is the stored request payload, passed through as built.
export const createRequest = async (folderId: Id, body: Body) => envelope("POST", p`/folder/${folderId}/requests`, body);
export const updateRequest = async (folderId: Id, requestId: Id, body: Body) =>
  envelope("PATCH", p`/folder/${folderId}/requests/${requestId}`, body);
export const deleteRequest = async (folderId: Id, requestId: Id) =>
  envelope("DELETE", p`/folder/${folderId}/requests/${requestId}`);
export const reorderFolderRequests = async (folderId: Id, order: number[]) =>
  envelope("PATCH", p`/folder/${folderId}/requests/reorder`, { order });
export const duplicateRequest = async (folderId: Id, requestId: Id, body: { folder_id: Id; name?: string }) =>
  envelope(
    "POST",
    p`/folder/${folderId}/requests/${requestId}/duplicate`,
    body.name === undefined ? { folder_id: body.folder_id } : { name: body.name, folder_id: body.folder_id },
  );

// Examples use the plain wrapper.
export const fetchExample = async (requestId: Id, exampleId: Id) =>
  plain("GET", p`/request/${requestId}/examples/${exampleId}`);
export const createExample = async (requestId: Id, body: Body) => plain("POST", p`/request/${requestId}/examples`, body);
export const updateExample = async (requestId: Id, exampleId: Id, body: Body) =>
  plain("PATCH", p`/request/${requestId}/examples/${exampleId}`, body);
export const deleteExample = async (requestId: Id, exampleId: Id) =>
  plain("DELETE", p`/request/${requestId}/examples/${exampleId}`);
export const duplicateExample = async (requestId: Id, exampleId: Id, body: { name: string; request_id: Id }) =>
  plain("POST", p`/request/${requestId}/examples/${exampleId}/duplicate`, {
    name: body.name,
    request_id: body.request_id,
  });

// Project variables
export const createEnvironmentVariable = async (projectId: Id, body: { name: string; value: string }) =>
  envelope("POST", p`/project/${projectId}/environments`, { name: body.name, value: body.value });
export const updateEnvironmentVariable = async (projectId: Id, envId: Id, body: { name: string; value: string }) =>
  envelope("PATCH", p`/project/${projectId}/environments/${envId}`, { name: body.name, value: body.value });
export const deleteEnvironmentVariable = async (projectId: Id, envId: Id) =>
  envelope("DELETE", p`/project/${projectId}/environments/${envId}`);

// Members and invitations
export const fetchWorkspaceInvitations = async (workspaceId: Id) =>
  envelope<WorkspaceInvitation[] | undefined>("GET", p`/workspace/${workspaceId}/invitations`);
export const inviteMember = async (workspaceId: Id, body: { mobile: string }) =>
  envelope("POST", p`/workspace/${workspaceId}/invitations`, { mobile: body.mobile });
export const revokeInvitation = async (workspaceId: Id, invitationId: Id) =>
  envelope("DELETE", p`/workspace/${workspaceId}/invitations/${invitationId}`);
export const fetchMyInvitations = async () => envelope<ReceivedInvitation[] | undefined>("GET", "/invitations");
export const respondToInvitation = async (invitationId: Id, status: "accepted" | "rejected") =>
  envelope("PATCH", p`/invitations/${invitationId}`, { status });

export const applyReferral = async (body: { mobile: string; referral_code: string }) =>
  envelope("POST", "/referrals", { mobile: body.mobile, referral_code: body.referral_code });

// Collection import and project export use the plain wrapper.
export const importCollection = async (workspaceId: Id, collection: unknown) =>
  plain("POST", p`/workspace/${workspaceId}/import`, collection);
export const fetchProjectExport = async (workspaceId: Id, projectId: Id) =>
  plain("GET", p`/workspace/${workspaceId}/projects/${projectId}/export`);

// The published release list.
export const fetchAppVersions = async () => envelope<AppVersion[] | null | undefined>("GET", "/appVersions");
