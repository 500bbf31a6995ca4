// The front end's side of the request-log commands; a refused command rejects as it came.
import { invoke } from "../../shell/desktop/ipc";

/** One logged request as the back end answers it. */
export type RequestLogEntry = {
  timestampUtc: string;
  method: string;
  url: string;
  status: number;
  statusText: string;
  timeMs: number;
  sizeBytes: number;
  clientIp: string | null;
  userId: string | null;
  userLabel: string | null;
  useProxy: boolean;
  error: string | null;
};

export function getRequestLogs(limit = 100): Promise<RequestLogEntry[]> {
  return invoke<RequestLogEntry[]>("get_request_logs", { limit });
}

export function clearRequestLogs(): Promise<void> {
  return invoke<void>("clear_request_logs_cmd");
}

export function setRequestLogUser(userId: string | null, userLabel: string | null): Promise<void> {
  return invoke<void>("set_request_log_user_cmd", { userId, userLabel });
}
