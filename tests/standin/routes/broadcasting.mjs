// Live-sync channel authorisation in the Pusher style: members of a workspace get the
// HMAC-SHA256 signature of "<socket_id>:<channel_name>" for its private channel.

import { createHmac } from "node:crypto";
import { forbidden, invalid } from "../lib/http.mjs";
import { isMember } from "../lib/state.mjs";

const CHANNEL = /^private-workspace\.(\d+)$/;

export function channelSignature(secret, socketId, channelName) {
  return createHmac("sha256", secret).update(`${socketId}:${channelName}`).digest("hex");
}

export default function register(api, { appKey, appSecret }) {
  api.post("/broadcasting/auth", ({ body, user }) => {
    const socketId = typeof body.socket_id === "string" ? body.socket_id : "";
    const channelName = typeof body.channel_name === "string" ? body.channel_name : "";
    if (!/^\d+\.\d+$/.test(socketId)) return invalid({ socket_id: ["The socket id is invalid."] });
    const match = CHANNEL.exec(channelName);
    if (!match) return invalid({ channel_name: ["The channel name is invalid."] });
    if (!isMember(user.id, match[1])) return forbidden();
    return { status: 200, body: { auth: `${appKey}:${channelSignature(appSecret, socketId, channelName)}` } };
  });
}
