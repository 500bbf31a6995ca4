// A small Pusher-protocol (version 7) endpoint at /app/<key>: connection handshake,
// ping, subscriptions to private channels checked against their signature, and
// delivery of events that the routes or the test controls broadcast.

import { randomInt, timingSafeEqual } from "node:crypto";
import { WebSocketServer } from "ws";
import { channelSignature } from "../routes/broadcasting.mjs";

function frame(event, data, channel) {
  const message = { event, data: typeof data === "string" ? data : JSON.stringify(data) };
  if (channel) message.channel = channel;
  return JSON.stringify(message);
}

function sameText(a, b) {
  const x = Buffer.from(String(a));
  const y = Buffer.from(String(b));
  return x.length === y.length && timingSafeEqual(x, y);
}

export function createLive({ appKey, appSecret, log }) {
  const wss = new WebSocketServer({ noServer: true });
  const sockets = new Set();

  wss.on("connection", (ws) => {
    const socketId = `${randomInt(1, 1e9)}.${randomInt(1, 1e9)}`;
    const client = { ws, socketId, channels: new Set() };
    sockets.add(client);
    ws.send(frame("pusher:connection_established", { socket_id: socketId, activity_timeout: 120 }));
    ws.on("message", (raw) => {
      let message;
      try {
        message = JSON.parse(String(raw));
      } catch {
        return;
      }
      const data = typeof message.data === "string" ? safeParse(message.data) : message.data ?? {};
      if (message.event === "pusher:ping") ws.send(frame("pusher:pong", {}));
      else if (message.event === "pusher:subscribe") subscribe(client, data);
      else if (message.event === "pusher:unsubscribe") client.channels.delete(data?.channel);
    });
    ws.on("close", () => sockets.delete(client));
  });

  function subscribe(client, data) {
    const channel = typeof data?.channel === "string" ? data.channel : "";
    const expected = `${appKey}:${channelSignature(appSecret, client.socketId, channel)}`;
    if (channel.startsWith("private-") && !sameText(data?.auth ?? "", expected)) {
      client.ws.send(frame("pusher:subscription_error", { type: "AuthError", error: "Invalid signature", status: 401 }, channel));
      return;
    }
    client.channels.add(channel);
    client.ws.send(frame("pusher_internal:subscription_succeeded", {}, channel));
  }

  function broadcast(channel, event, data) {
    let delivered = 0;
    for (const client of sockets) {
      if (!client.channels.has(channel)) continue;
      client.ws.send(frame(event, data, channel));
      delivered += 1;
    }
    log(`live event ${event} on ${channel} to ${delivered} socket(s)`);
    return delivered;
  }

  function handleUpgrade(req, socket, head) {
    const path = new URL(req.url, "http://standin").pathname;
    if (path !== `/app/${appKey}`) {
      socket.destroy();
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => wss.emit("connection", ws, req));
  }

  function close() {
    for (const client of sockets) client.ws.terminate();
    wss.close();
  }

  return { broadcast, handleUpgrade, close };
}

function safeParse(text) {
  try {
    return JSON.parse(text);
  } catch {
    return {};
  }
}
