// Controls for tests, outside the service's paths: reset and seed the state, make the
// next calls fail with a status, read the call log, push a live event.

import { ok } from "../lib/http.mjs";
import { addUser, issueToken, newId, reset, state, userByMobile } from "../lib/state.mjs";

export default function register(api, { broadcast }) {
  api.control("POST", "/reset", () => {
    reset();
    return ok();
  });

  // {users: [{mobile, name, email, token}], workspaces: [{name, owner (mobile), members: [mobile]}]}
  api.control("POST", "/seed", ({ body }) => {
    const users = [];
    for (const u of Array.isArray(body.users) ? body.users : []) {
      const user = userByMobile(String(u.mobile)) ?? addUser({ mobile: String(u.mobile), name: u.name ?? "", email: u.email ?? "" });
      const token = issueToken(user.id, typeof u.token === "string" && u.token ? u.token : undefined);
      users.push({ id: user.id, mobile: user.mobile, token });
    }
    const workspaces = [];
    for (const w of Array.isArray(body.workspaces) ? body.workspaces : []) {
      const owner = userByMobile(String(w.owner));
      const id = newId();
      const members = new Set((w.members ?? []).map((m) => userByMobile(String(m))?.id).filter(Boolean));
      state.workspaces.set(id, { id, name: w.name ?? `Workspace ${id}`, slug: `ws-${id}`, ownerId: owner?.id, members });
      workspaces.push({ id });
    }
    return ok({ users, workspaces });
  });

  // {status, times (default 1), path (a part of the path to match; default any)}
  api.control("POST", "/fail-next", ({ body }) => {
    const status = Number(body.status);
    if (!Number.isInteger(status) || status < 100 || status > 599) return { status: 400, body: { error: "status" } };
    state.failures.push({
      status,
      times: Number.isInteger(body.times) && body.times > 0 ? body.times : 1,
      path: typeof body.path === "string" ? body.path : "",
      message: typeof body.message === "string" ? body.message : "Injected failure",
    });
    return ok();
  });

  api.control("GET", "/calls", () => ({ status: 200, body: state.calls }));

  // {channel, event, data}
  api.control("POST", "/broadcast", ({ body }) => {
    const delivered = broadcast(String(body.channel ?? ""), String(body.event ?? ""), body.data ?? {});
    return ok({ delivered });
  });
}
