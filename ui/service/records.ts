// Records of the workspace tree and of members, as the front end holds them after
// normalisation. Answers are loosely shaped, so every record keeps unknown keys.

export type Id = number | string;

export interface EnvironmentVariable {
  id: Id;
  name: string;
  value: string;
}

export interface RequestExample {
  id: Id;
  name?: unknown;
  method?: unknown;
  url: string;
  params?: unknown;
  headers?: unknown;
  body_type?: unknown;
  body?: unknown;
  status?: string | number;
  response?: unknown;
  response_info?: unknown;
  request_id?: unknown;
  [key: string]: unknown;
}

export interface SavedRequest {
  id: Id;
  folder_id?: number | null;
  order: number;
  name?: unknown;
  method?: unknown;
  url: string;
  params?: unknown;
  headers?: unknown;
  body_type?: unknown;
  body?: unknown;
  auth_type?: unknown;
  auth?: unknown;
  auth_send?: unknown;
  examples: RequestExample[];
  [key: string]: unknown;
}

export interface Folder {
  id: Id;
  name: string;
  children: Folder[];
  requests: SavedRequest[];
  [key: string]: unknown;
}

export interface Project {
  id: Id;
  name: string;
  color: unknown;
  environments: EnvironmentVariable[];
  folders: Folder[];
  [key: string]: unknown;
}

export interface Workspace {
  id: Id;
  slug: string;
  name: string;
  environments: EnvironmentVariable[];
  projects: Project[];
  [key: string]: unknown;
}

export interface WorkspaceSummary {
  id: Id;
  slug: string;
  name: string;
  created_at: string;
  isInvited?: boolean;
  [key: string]: unknown;
}

export interface WorkspaceList {
  workspaces: WorkspaceSummary[];
  invited_workspaces: WorkspaceSummary[];
}

export type InvitationStatus = "pending" | "accepted" | "rejected" | (string & {});

export interface WorkspaceInvitation {
  id: Id;
  status: InvitationStatus;
  created_at: string;
  user: { name?: string; mobile?: string };
  [key: string]: unknown;
}

export interface ReceivedInvitation {
  id: Id;
  workspace: string;
  created_at: string;
  status: InvitationStatus;
  [key: string]: unknown;
}

export interface MemberProfile {
  name?: string;
  mobile?: string;
  email?: string;
}

export interface LoginResult {
  status: boolean;
  message?: unknown;
  data?: { token?: string; is_new?: unknown; [key: string]: unknown };
  errors?: unknown;
  fieldErrors?: { mobile?: string; code?: string };
}

/** One entry of the published release list; installer URLs come under several keys. */
export interface AppVersion {
  version: string;
  status: string;
  description?: string;
  [key: string]: unknown;
}
