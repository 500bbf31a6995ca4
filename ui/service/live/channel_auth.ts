// Private-channel authorisation against the service: one POST per subscription.
import { apiBridgeRequest } from "../../request/api_bridge";
import { isDesktop } from "../../request/send_bridge";
import { endSession, sessionToken } from "../session";
import { isSessionExpiredOpen } from "../session_expired_store";
import { channelAuthUrl as channelAuthUrlSetting } from "../../shell/build_settings";

export class ChannelAuthError extends Error {
  readonly status: number | null;
  constructor(message: string, status: number | null = null) {
    super(message);
    this.name = "ChannelAuthError";
    this.status = status;
  }
}

function withoutTrailingSlash(text: string): string {
  return text.endsWith("/") ? text.slice(0, -1) : text;
}

/** The configured URL, else the API base followed by "/broadcasting/auth". */
export function channelAuthUrl(apiBase: string, setting: string = channelAuthUrlSetting): string {
  const configured = setting.trim();
  if (configured !== "") return withoutTrailingSlash(configured);
  return `${withoutTrailingSlash(apiBase.trim())}/broadcasting/auth`;
}

function failureFor(status: number): ChannelAuthError {
  return status === 401 ? new ChannelAuthError("Unauthorized", 401) : new ChannelAuthError(`Auth failed (${status})`, status);
}

export async function authorizeChannel(url: string, token: string, socketId: string, channelName: string): Promise<unknown> {
  const headers = { Authorization: `Bearer ${token}`, Accept: "application/json", "Content-Type": "application/json" };
  const body = JSON.stringify({ socket_id: socketId, channel_name: channelName });
  if (isDesktop()) {
    const answer = await apiBridgeRequest({ method: "POST", url, headers, body });
    if (answer.status < 200 || answer.status > 299) throw failureFor(answer.status);
    return answer.data;
  }
  const response = await fetch(url, { method: "POST", headers, body });
  if (!response.ok) throw failureFor(response.status);
  return JSON.parse(await response.text());
}

export type AuthorizerCallback = (failure: Error | null, answer: unknown) => void;
export type ChannelAuthorizer = (channel: { name: string }) => {
  authorize(socketId: string, callback: AuthorizerCallback): void;
};

export function channelAuthorizer(url: string): ChannelAuthorizer {
  return (channel) => ({
    authorize(socketId, callback) {
      const token = sessionToken();
      if (isSessionExpiredOpen() || token === null) {
        callback(new Error("Session expired"), null);
        return;
      }
      authorizeChannel(url, token, socketId, channel.name).then(
        (answer) => callback(null, answer),
        (failure: unknown) => {
          if (failure instanceof ChannelAuthError && failure.status === 401) {
            endSession({ reason: "unauthorized" });
            callback(new Error("Unauthorized"), null);
            return;
          }
          callback(failure instanceof Error ? failure : new Error("Auth failed"), null);
        },
      );
    },
  });
}
