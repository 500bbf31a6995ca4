// Everything the stand-in knows, in memory. Route modules keep their own collections
// in `state.collections` (created on first use) so that a reset clears them too.

import { randomBytes, randomInt } from "node:crypto";

function fresh() {
  return {
    users: new Map(), // id -> {id, mobile, name, email}
    tokens: new Map(), // token -> user id
    codes: new Map(), // mobile -> pending sign-in code
    workspaces: new Map(), // id -> {id, name, slug, ownerId, members: Set<user id>, ...}
    collections: new Map(),
    calls: [],
    failures: [],
  };
}

export const state = fresh();

export function reset() {
  Object.assign(state, fresh());
}

/** Positive ids, never reused within one run of the stand-in (a reset included). */
let idCounter = 0;
export function newId() {
  idCounter += 1;
  return idCounter;
}

export function collection(name) {
  if (!state.collections.has(name)) state.collections.set(name, new Map());
  return state.collections.get(name);
}

export function newToken() {
  return randomBytes(24).toString("hex");
}

export function newCode() {
  return String(randomInt(0, 1_000_000)).padStart(6, "0");
}

export function userByMobile(mobile) {
  for (const user of state.users.values()) if (user.mobile === mobile) return user;
  return null;
}

export function addUser({ mobile, name = "", email = "" }) {
  const user = { id: newId(), mobile, name, email };
  state.users.set(user.id, user);
  return user;
}

export function issueToken(userId, token = newToken()) {
  state.tokens.set(token, userId);
  return token;
}

export function userForToken(token) {
  if (!token) return null;
  const id = state.tokens.get(token);
  return id === undefined ? null : state.users.get(id) ?? null;
}

export function isMember(userId, workspaceId) {
  const workspace = state.workspaces.get(Number(workspaceId));
  return Boolean(workspace && (workspace.ownerId === userId || workspace.members?.has(userId)));
}
