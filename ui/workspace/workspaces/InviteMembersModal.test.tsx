import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { WorkspaceInvitation } from "../../service/records";
import { saveSessionToken } from "../../service/session";
import { restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { workspaceProviders } from "../workspace_controller_testing";
import { InviteMembersModal } from "./InviteMembersModal";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));

let calls: SeenCall[];
let inviteAnswer: { status: number; data: unknown };

const sent: WorkspaceInvitation[] = [
  { id: 21, status: "accepted", created_at: "2026-02-01T10:00:00Z", user: { name: " Sara ", mobile: "09120000001" } },
  { id: 22, status: "pending", created_at: "bad date", user: { name: "", mobile: "09120000002" } },
];

beforeEach(async () => {
  sessionStorage.clear();
  reloadCredentialCopy();
  await saveSessionToken("tok");
  clearToasts();
  inviteAnswer = { status: 200, data: { status: true, data: { id: 30 } } };
  calls = serve((call) => (call.method === "POST" ? inviteAnswer : { status: 200, data: { status: true, data: null } }));
});
afterEach(() => restoreService());

function mount(invitations: WorkspaceInvitation[] = sent, loading = false) {
  render(
    <InviteMembersModal isOpen workspaceId={7} workspaceName="Team" invitations={invitations} invitationsLoading={loading} onClose={() => {}} />,
    { wrapper: workspaceProviders("/").wrapper },
  );
  return screen.getByRole("dialog", { name: /Invite members/ });
}

describe("InviteMembersModal", () => {
  it("shows the sent invitations by name, else mobile, with their status", () => {
    const dialog = mount();
    expect(within(dialog).getByText("Workspace · Team")).toBeTruthy();
    const rows = within(within(dialog).getByRole("list", { name: "Invitations sent" })).getAllByRole("listitem");
    expect(within(rows[0]).getByText("Sara")).toBeTruthy();
    expect(within(rows[0]).getByText("accepted")).toBeTruthy();
    expect(within(rows[1]).getByText("09120000002")).toBeTruthy();
    expect(within(rows[1]).getByText("09120000002 · bad date")).toBeTruthy();
  });

  it("refuses a blank number without a call and sends a trimmed one with Enter", async () => {
    const dialog = mount([]);
    expect(within(dialog).getByText("No invitations yet")).toBeTruthy();
    const field = within(dialog).getByPlaceholderText("09xxxxxxxxx") as HTMLInputElement;
    await userEvent.type(field, "   ");
    await userEvent.click(within(dialog).getByRole("button", { name: "Invite" }));
    expect(toasts.error).toEqual(["Mobile number is required"]);
    expect(calls).toEqual([]);
    await userEvent.clear(field);
    await userEvent.type(field, " 09121112222 {Enter}");
    await waitFor(() => expect(toasts.success).toEqual(["Invitation sent"]));
    expect(calls[0]).toMatchObject({ method: "POST", url: "/workspace/7/invitations", body: { mobile: "09121112222" } });
    expect(field.value).toBe("");
  });

  it("keeps the typed number when the service refuses", async () => {
    inviteAnswer = { status: 422, data: { status: false, message: "No", errors: { mobile: ["User not found"] } } };
    const dialog = mount([]);
    const field = within(dialog).getByPlaceholderText("09xxxxxxxxx") as HTMLInputElement;
    await userEvent.type(field, "09120000009");
    await userEvent.click(within(dialog).getByRole("button", { name: "Invite" }));
    await waitFor(() => expect(toasts.error).toEqual(["User not found"]));
    expect(field.value).toBe("09120000009");
  });

  it.each([
    [0, "Revoke member access?", "Revoke access", "/workspace/7/invitations/21", "Access revoked"],
    [1, "Cancel this invitation?", "Cancel invitation", "/workspace/7/invitations/22", "Invitation removed"],
  ])("removing row %i asks %j and revokes it by id", async (row, title, confirm, url, toast) => {
    const dialog = mount();
    const rows = within(within(dialog).getByRole("list", { name: "Invitations sent" })).getAllByRole("listitem");
    await userEvent.click(within(rows[row]).getByRole("button", { name: "Cancel invitation" }));
    const question = await screen.findByRole("dialog", { name: title });
    expect(within(question).getByRole("button", { name: "Keep" })).toBeTruthy();
    await userEvent.click(within(question).getByRole("button", { name: confirm }));
    await waitFor(() => expect(toasts.success).toEqual([toast]));
    expect(calls).toEqual([expect.objectContaining({ method: "DELETE", url })]);
  });
});
