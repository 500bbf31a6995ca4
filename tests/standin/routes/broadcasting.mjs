// Live-sync channel authorisation in the Pusher style: members of a workspace get the
// HMAC-SHA256 signature of "<socket_id>:<channel_name>" for its private channel. Also
// the live-sync test controls under /__test/live.

import { createHmac } from "node:crypto";
import { forbidden, invalid, ok } from "../lib/http.mjs";
import { isMember } from "../lib/state.mjs";

const CHANNEL = /^private-workspace\.(\d+)$/;

export function channelSignature(secret, socketId, channelName) {
  return createHmac("sha256", secret).update(`${socketId}:${channelName}`).digest("hex");
}

export default function register(api, { appKey, appSecret, live }) {
  api.post("/broadcasting/auth", ({ req, body, user }) => {
    const forced = live?.settings.authAnswer;
    if (forced === "fail") {
      req.socket.destroy();
      return { status: 500, body: null };
    }
    if (forced && Number.isInteger(forced.status)) {
      return { status: forced.status, body: { success: false, message: forced.status === 401 ? "Unauthenticated." : "Forbidden." } };
    }
    const socketId = typeof body.socket_id === "string" ? body.socket_id : "";
    const channelName = typeof body.channel_name === "string" ? body.channel_name : "";
    if (!/^\d+\.\d+$/.test(socketId)) return invalid({ socket_id: ["The socket id is invalid."] });
    const match = CHANNEL.exec(channelName);
    if (!match) return invalid({ channel_name: ["The channel name is invalid."] });
    if (!isMember(user.id, match[1])) return forbidden();
    return { status: 200, body: { auth: `${appKey}:${channelSignature(appSecret, socketId, channelName)}` } };
  });

  if (!live) return;
  // {activityTimeout, pongTimeout, answerPings, handshakeDelayMs, handshakeError: {code, message}, authAnswer: {status} | "fail"}
  api.control("POST", "/live/configure", ({ body }) => ok(live.configure(body ?? {})));
  api.control("POST", "/live/reset", () => {
    live.resetLive();
    return ok();
  });
  api.control("POST", "/live/drop", () => ok({ dropped: live.dropAll() }));
  // {code, reason}
  api.control("POST", "/live/close", ({ body }) => {
    const code = Number(body?.code);
    if (!Number.isInteger(code) || code < 4000 || code > 4999) return { status: 400, body: { error: "code" } };
    return ok({ closed: live.closeAll(code, typeof body.reason === "string" ? body.reason : "") });
  });
  api.control("GET", "/live/stats", () => ({ status: 200, body: live.stats() }));
}
