// Sending one request of a run: the editor's own preparation (substitution, Fetch header
// rules, authorisation, body) and the send bridge, without a cancel signal.
import type { EnvironmentVariable, Id, Workspace } from "../../service/records";
import type { EditorRequest } from "../../request/editor_request";
import type { DisplayResponse } from "../../request/example_response";
import { attachRememberedFilePaths } from "../../request/multipart_files";
import { buildRequestUrl } from "../../request/request_url";
import { sendPreparedRequest, type PreparedRequest } from "../../request/send_bridge";
import { buildSendHeaders, prepareHeadersAndBody } from "../../request/send/prepare_send";
import { toEditorRequestWithUrlParams } from "../../request/stored_request";
import { substituteVariables, type VariableLike } from "../../request/substitute_variables";
import { isDisabled, type DisabledSet } from "../../request/variables/disabled_variables";
import { findProject } from "../../workspace/tree_helpers";
import type { AutoRunTarget } from "./run_targets";

export type AutoRunProxy = {
  useSystemProxy: boolean;
  customProxyUrl: string;
  customProxyUsername: string;
  customProxyPassword: string;
};

export type AutoRunSend = (request: PreparedRequest) => Promise<DisplayResponse | null | undefined>;

export type AutoRunOutcome = { response: DisplayResponse } | { error: string };

/**
 * The variables a request is sent with: those of the project it belongs to, less the ones
 * switched off for that project on this device. Never another project's, so one project's
 * secrets cannot reach another project's hosts.
 */
export function projectVariables(
  workspace: Workspace | null | undefined,
  workspaceId: Id | null,
  projectId: Id,
  disabled: DisabledSet,
): EnvironmentVariable[] {
  const project = workspace ? findProject(workspace, projectId) : null;
  return (project?.environments ?? []).filter((v) => !isDisabled(disabled, workspaceId, projectId, v.id));
}

/** The header map of one request (lower-case names); throws where the Fetch rules refuse. */
export function autoRunHeaders(request: EditorRequest, variables: readonly VariableLike[]): Record<string, string> {
  const map: Record<string, string> = {};
  buildSendHeaders(request, variables).forEach((value, name) => (map[name] = value));
  return map;
}

function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : "Request failed";
}

const now = () => performance.now();

export async function runOneAutoRequest(
  target: AutoRunTarget,
  variables: readonly VariableLike[],
  proxy: AutoRunProxy,
  send: AutoRunSend = sendPreparedRequest,
): Promise<AutoRunOutcome> {
  const started = now();
  try {
    // As the editor opens it: parameter rows follow the URL's query, so a stored request
    // whose rows were never written is not sent without its query.
    const request = toEditorRequestWithUrlParams(target.request);
    const url = buildRequestUrl(request.url ?? "", request.params ?? [], (t) => substituteVariables(t, variables));
    if (url.trim() === "") return { error: "Missing URL" };
    const rows = attachRememberedFilePaths(target.requestId, request.bodyFields ?? []);
    const prepared = prepareHeadersAndBody(request, rows, variables);
    const response = await send({
      method: request.method,
      url,
      headers: prepared.headers,
      body: prepared.body,
      ...(prepared.multipartParts ? { multipartParts: prepared.multipartParts } : {}),
      useSystemProxy: proxy.useSystemProxy,
      customProxyUrl: proxy.customProxyUrl,
      customProxyUsername: proxy.customProxyUsername,
      customProxyPassword: proxy.customProxyPassword,
    });
    if (!response) return { error: "No response" };
    return { response: response.timeMs === 0 ? { ...response, timeMs: Math.round(now() - started) } : response };
  } catch (failure) {
    return { error: failureText(failure) };
  }
}
