// Workspace invitations (sent and received) and referral codes.

import { forbidden, invalid, notFound, ok } from "../lib/http.mjs";
import { newId, state } from "../lib/state.mjs";
import { blank, invitations, now, pathId, workspaceOf } from "./tree_store.mjs";

const MOBILE = /^\+?[0-9]{10,15}$/;

function sentRecord(invitation) {
  const invitee = [...state.users.values()].find((u) => u.mobile === invitation.mobile);
  return { id: invitation.id, status: invitation.status, created_at: invitation.created_at, user: { name: invitee?.name ?? "", mobile: invitation.mobile } };
}

export default function register(api) {
  api.get("/workspace/:workspaceId/invitations", ({ user, params }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    return ok([...invitations().values()].filter((i) => i.workspace_id === found.workspaceId).map(sentRecord));
  });

  api.post("/workspace/:workspaceId/invitations", ({ user, params, body }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    const mobile = typeof body.mobile === "string" ? body.mobile.trim() : "";
    if (!MOBILE.test(mobile)) return invalid({ mobile: ["The mobile format is invalid."] });
    if (mobile === user.mobile) return invalid({ mobile: ["You are already a member."] });
    const open = [...invitations().values()].find((i) => i.workspace_id === found.workspaceId && i.mobile === mobile && i.status === "pending");
    if (open) return invalid({ mobile: ["This number already has a pending invitation."] });
    const invitation = { id: newId(), workspace_id: found.workspaceId, mobile, status: "pending", created_at: now() };
    invitations().set(invitation.id, invitation);
    return ok(sentRecord(invitation), "Invitation sent.");
  });

  api.delete("/workspace/:workspaceId/invitations/:invitationId", ({ user, params }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    const invitation = invitations().get(pathId(params.invitationId));
    if (!invitation || invitation.workspace_id !== found.workspaceId) return notFound();
    invitations().delete(invitation.id);
    const invitee = [...state.users.values()].find((u) => u.mobile === invitation.mobile);
    if (invitee && found.item.ownerId !== invitee.id) found.item.members?.delete(invitee.id);
    return ok(null, "Invitation revoked.");
  });

  api.get("/invitations", ({ user }) =>
    ok(
      [...invitations().values()]
        .filter((i) => i.mobile === user.mobile)
        .map((i) => ({ id: i.id, workspace: state.workspaces.get(i.workspace_id)?.name ?? "", created_at: i.created_at, status: i.status })),
    ),
  );

  api.patch("/invitations/:invitationId", ({ user, params, body }) => {
    const invitation = invitations().get(pathId(params.invitationId));
    if (!invitation) return notFound();
    if (invitation.mobile !== user.mobile) return forbidden();
    if (body.status !== "accepted" && body.status !== "rejected") return invalid({ status: ["The status must be accepted or rejected."] });
    invitation.status = body.status;
    const workspace = state.workspaces.get(invitation.workspace_id);
    if (workspace && body.status === "accepted") {
      workspace.members ??= new Set();
      workspace.members.add(user.id);
    }
    return ok(null, body.status === "accepted" ? "Invitation accepted." : "Invitation rejected.");
  });

  api.post("/referrals", ({ user, body }) => {
    if (blank(body.referral_code)) return invalid({ referral_code: ["The referral code field is required."] });
    const code = body.referral_code.trim();
    if (!/^[A-Za-z0-9-]{4,32}$/.test(code)) return invalid({ referral_code: ["The referral code is invalid."] });
    const referrals = state.collections.get("referrals") ?? new Map();
    state.collections.set("referrals", referrals);
    if (referrals.has(user.id)) return invalid({ referral_code: ["A referral code was already applied."] });
    referrals.set(user.id, { mobile: typeof body.mobile === "string" ? body.mobile : user.mobile, code });
    return ok(null, "Referral applied.");
  });
}
