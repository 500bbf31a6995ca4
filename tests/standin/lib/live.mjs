// A Pusher-protocol (version 7) endpoint at /app/<key>: connection handshake with its
// activity timeout, pings and pongs both ways, pusher:error and close codes, private
// channels checked against their signature, unsubscribe, and delivery of every event
// the routes or the test controls broadcast to every subscriber of the channel.
//
// Close codes as the protocol gives them: 4000-4099 the client must not reconnect,
// 4100-4199 reconnect after a back-off, 4200-4299 reconnect at once.

import { randomInt, timingSafeEqual } from "node:crypto";
import { WebSocketServer } from "ws";
import { channelSignature } from "../routes/broadcasting.mjs";

export const CLOSE_MEANINGS = [
  { from: 4000, to: 4099, meaning: "refused" },
  { from: 4100, to: 4199, meaning: "backoff" },
  { from: 4200, to: 4299, meaning: "retry" },
];

export function closeMeaning(code) {
  return CLOSE_MEANINGS.find((m) => code >= m.from && code <= m.to)?.meaning ?? null;
}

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

const DEFAULTS = Object.freeze({
  activityTimeout: 120, // seconds, announced in the handshake
  pongTimeout: 30, // seconds the stand-in waits for a pong after its own ping
  answerPings: true,
  handshakeDelayMs: 0,
  handshakeError: null, // {code, message}: refuse connections with pusher:error
  authAnswer: null, // {status} or "fail": how channel authorisation answers
});

export function createLive({ appKey, appSecret, log }) {
  const wss = new WebSocketServer({ noServer: true });
  const sockets = new Set();
  const settings = { ...DEFAULTS };
  // Set once the stand-in stops: a client still reconnecting must not keep it alive.
  let stopped = false;
  const counters = { connections: 0, handshakes: 0, subscriptions: 0, unsubscriptions: 0, pingsReceived: 0, pingsSent: 0 };

  function watchActivity(client) {
    clearTimeout(client.activityTimer);
    clearTimeout(client.pongTimer);
    // A peer told not to answer pings goes silent: it sends no pings of its own either.
    if (!settings.answerPings) return;
    client.activityTimer = setTimeout(() => {
      if (client.ws.readyState !== client.ws.OPEN) return;
      client.ws.send(frame("pusher:ping", {}));
      counters.pingsSent += 1;
      client.pongTimer = setTimeout(() => {
        log(`live: no pong from ${client.socketId}; closing`);
        client.ws.close(4201, "Pong reply not received");
      }, settings.pongTimeout * 1000);
    }, settings.activityTimeout * 1000);
  }

  function establish(client) {
    if (client.ws.readyState !== client.ws.OPEN) return;
    if (settings.handshakeError) {
      const { code, message } = settings.handshakeError;
      client.ws.send(frame("pusher:error", { code, message }));
      client.ws.close(code, message);
      return;
    }
    counters.handshakes += 1;
    client.established = true;
    client.ws.send(frame("pusher:connection_established", { socket_id: client.socketId, activity_timeout: settings.activityTimeout }));
    watchActivity(client);
  }

  wss.on("connection", (ws) => {
    if (stopped) {
      ws.terminate();
      return;
    }
    const socketId = `${randomInt(1, 1e9)}.${randomInt(1, 1e9)}`;
    const client = { ws, socketId, channels: new Set(), established: false, activityTimer: null, pongTimer: null };
    sockets.add(client);
    counters.connections += 1;
    if (settings.handshakeDelayMs > 0) setTimeout(() => establish(client), settings.handshakeDelayMs);
    else establish(client);
    ws.on("message", (raw) => {
      if (!client.established) return;
      watchActivity(client);
      let message;
      try {
        message = JSON.parse(String(raw));
      } catch {
        ws.send(frame("pusher:error", { code: null, message: "Invalid JSON" }));
        return;
      }
      const data = typeof message.data === "string" ? safeParse(message.data) : message.data ?? {};
      if (message.event === "pusher:ping") {
        counters.pingsReceived += 1;
        if (settings.answerPings) ws.send(frame("pusher:pong", {}));
      } else if (message.event === "pusher:pong") {
        // a sign of life; the activity timer was reset above
      } else if (message.event === "pusher:subscribe") subscribe(client, data);
      else if (message.event === "pusher:unsubscribe") {
        if (client.channels.delete(data?.channel)) counters.unsubscriptions += 1;
      } else if (typeof message.event === "string" && message.event.startsWith("client-")) {
        ws.send(frame("pusher:error", { code: null, message: "Client events are not enabled" }));
      }
    });
    ws.on("close", () => {
      clearTimeout(client.activityTimer);
      clearTimeout(client.pongTimer);
      sockets.delete(client);
    });
  });

  function subscribe(client, data) {
    const channel = typeof data?.channel === "string" ? data.channel : "";
    const expected = `${appKey}:${channelSignature(appSecret, client.socketId, channel)}`;
    if (channel.startsWith("private-") && !sameText(data?.auth ?? "", expected)) {
      client.ws.send(frame("pusher:subscription_error", { type: "AuthError", error: "Invalid signature", status: 401 }, channel));
      return;
    }
    client.channels.add(channel);
    counters.subscriptions += 1;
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
    if (stopped || path !== `/app/${appKey}`) {
      socket.destroy();
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => wss.emit("connection", ws, req));
  }

  /** Cuts every socket without a closing handshake, as a lost network does. */
  function dropAll() {
    const count = sockets.size;
    for (const client of sockets) client.ws.terminate();
    return count;
  }

  /** Closes every socket with a protocol close code, after a pusher:error naming it. */
  function closeAll(code, reason = "") {
    const count = sockets.size;
    for (const client of sockets) {
      client.ws.send(frame("pusher:error", { code, message: reason }));
      client.ws.close(code, reason);
    }
    return count;
  }

  function configure(changes) {
    for (const key of Object.keys(DEFAULTS)) if (changes[key] !== undefined) settings[key] = changes[key];
    return { ...settings };
  }

  function resetLive() {
    Object.assign(settings, DEFAULTS);
    for (const key of Object.keys(counters)) counters[key] = 0;
  }

  function stats() {
    return {
      ...counters,
      open: [...sockets].filter((c) => c.established).map((c) => ({ socketId: c.socketId, channels: [...c.channels] })),
    };
  }

  function close() {
    stopped = true;
    for (const client of sockets) client.ws.terminate();
    wss.close();
  }

  return { broadcast, handleUpgrade, close, dropAll, closeAll, configure, resetLive, stats, settings };
}

function safeParse(text) {
  try {
    return JSON.parse(text);
  } catch {
    return {};
  }
}
