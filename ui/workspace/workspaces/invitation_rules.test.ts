import { describe, expect, it } from "vitest";
import { formatInvitationTime, invitationWorkspaceName, inviteeName, pendingCount, receivedStatusTone, revokeWording } from "./invitation_rules";

describe("formatInvitationTime", () => {
  it("writes a short month, the day and two-digit hour and minute", () => {
    const text = formatInvitationTime("2026-03-05T07:04:00", "en-GB");
    expect(text).toMatch(/^5 Mar(,| at)? 07:04$/);
  });

  it.each(["not a date", "", "2026-13-45"])("shows %j as it is", (text) => expect(formatInvitationTime(text)).toBe(text));
});

describe("inviteeName", () => {
  it.each([
    [{ name: "  Sara  ", mobile: "0912" }, "Sara"],
    [{ name: "   ", mobile: "0912" }, "0912"],
    [{ mobile: "0912" }, "0912"],
    [{ name: "", mobile: "" }, "Unknown"],
    [{}, "Unknown"],
  ])("%j is shown as %j", (user, shown) => expect(inviteeName({ user })).toBe(shown));
});

describe("revokeWording", () => {
  it("revokes access of an accepted member and cancels anything else", () => {
    expect(revokeWording("accepted")).toMatchObject({
      tooltip: "Revoke access",
      title: "Revoke member access?",
      confirmLabel: "Revoke access",
      doneToast: "Access revoked",
    });
    for (const status of ["pending", "rejected", "expired"]) {
      expect(revokeWording(status)).toMatchObject({
        tooltip: "Cancel invitation",
        title: "Cancel this invitation?",
        text: "They will lose access unless you send a new invite.",
        confirmLabel: "Cancel invitation",
        doneToast: "Invitation removed",
      });
    }
  });
});

describe("received invitations", () => {
  it("counts only pending ones and tones answered ones", () => {
    expect(pendingCount([{ status: "pending" }, { status: "accepted" }, { status: "pending" }, { status: "odd" }])).toBe(2);
    expect(pendingCount(undefined)).toBe(0);
    expect(receivedStatusTone("accepted")).toBe("success");
    expect(receivedStatusTone("rejected")).toBe("danger");
    expect(receivedStatusTone("expired")).toBe("danger");
    expect(invitationWorkspaceName({ workspace: " " })).toBe("a workspace");
    expect(invitationWorkspaceName({ workspace: "Team" })).toBe("Team");
  });
});
