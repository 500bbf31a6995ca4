// Workspaces and their members in Chromium against the stand-in: create and rename a
// workspace from the header's switcher, invite a member by mobile number, the invitee
// accepts in a second browser context and works in the workspace, the owner removes the
// member; the background refresh of received invitations picks up a new one.

import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { openMemberPage, useBrowserStack } from "./lib/browser_harness.mjs";

const OWNER = { mobile: "09120000001", name: "Ana", token: "tok-ana" };
const GUEST = { mobile: "09120000002", name: "Bob", token: "tok-bob" };

const stack = useBrowserStack({ resetEachTest: true });
beforeEach(async () => {
  await stack.control("POST", "/seed", { users: [OWNER, GUEST], workspaces: [{ name: "Team", owner: OWNER.mobile }] });
});

const memberPage = (member, options) => openMemberPage(stack, member.token, options);

const switcher = (page, name) => page.getByRole("button", { name: `Workspace: ${name}` });
const workspaceList = (page) => page.getByRole("group", { name: "Workspaces" });
// A toast shown over a modal dialog sits outside it, where the dialog hides it from
// the accessibility tree.
const toast = (page, text) => page.getByRole("status", { includeHidden: true }).filter({ hasText: text });

async function openSwitcher(page, name) {
  await switcher(page, name).click();
  await workspaceList(page).waitFor();
}

describe("workspaces and members", () => {
  it("creates and renames a workspace from the switcher", async () => {
    const { page, context, problems } = await memberPage(OWNER);
    try {
      await openSwitcher(page, "Team");
      await page.getByRole("button", { name: "Create new workspace" }).click();
      const create = page.getByRole("dialog", { name: "Create workspace" });
      await create.getByPlaceholder("Workspace name").fill("  Night Shift  ");
      await create.getByRole("button", { name: "Create" }).click();
      await toast(page, "Workspace created").waitFor();
      await create.waitFor({ state: "detached" });
      // The new workspace is listed but does not become the active one.
      await switcher(page, "Team").waitFor();
      await openSwitcher(page, "Team");
      await workspaceList(page).getByText("Night Shift", { exact: true }).waitFor();

      await workspaceList(page).getByRole("button", { name: "Rename Night Shift" }).click({ force: true });
      const rename = page.getByRole("dialog", { name: "Rename workspace" });
      assert.equal(await rename.getByPlaceholder("Workspace name").inputValue(), "Night Shift");
      await rename.getByPlaceholder("Workspace name").fill("Day Shift");
      await rename.getByRole("button", { name: "Save" }).click();
      await toast(page, "Workspace renamed").waitFor();
      await openSwitcher(page, "Team");
      await workspaceList(page).getByText("Day Shift", { exact: true }).waitFor();
      assert.equal(await workspaceList(page).getByText("Night Shift", { exact: true }).count(), 0);
      const listed = await (await fetch(`${stack.standin.apiBaseUrl}/workspaces`, { headers: { Authorization: `Bearer ${OWNER.token}` } })).json();
      assert.deepEqual(listed.data.workspaces.map((w) => w.name).sort(), ["Day Shift", "Team"]);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  it("invites a member who accepts in another context, works there, and loses access when removed", async () => {
    const owner = await memberPage(OWNER);
    const guest = await memberPage(GUEST);
    try {
      // Invite by mobile number.
      await owner.page.getByRole("button", { name: "Invite to workspace" }).click();
      const invite = owner.page.getByRole("dialog", { name: /Invite members/ });
      await invite.getByText("Workspace · Team").waitFor();
      await invite.getByText("No invitations yet").waitFor();
      await invite.getByPlaceholder("09xxxxxxxxx").fill(` ${GUEST.mobile} `);
      await invite.getByPlaceholder("09xxxxxxxxx").press("Enter");
      await toast(owner.page, "Invitation sent").waitFor();
      const sent = invite.getByRole("list", { name: "Invitations sent" }).getByRole("listitem");
      await sent.filter({ hasText: "Bob" }).filter({ hasText: "pending" }).waitFor();
      assert.equal(await invite.getByPlaceholder("09xxxxxxxxx").inputValue(), "");
      await invite.getByRole("button", { name: "Close" }).last().click();

      // The guest refreshes the bell and accepts.
      await guest.page.getByRole("button", { name: "Workspace: Workspaces" }).waitFor();
      await guest.page.getByRole("button", { name: "Invitations" }).click();
      await guest.page.getByRole("button", { name: "Refresh notifications" }).click();
      const received = guest.page.getByRole("list", { name: "Received invitations" }).getByRole("listitem");
      await received.filter({ hasText: "Invitation to join Team" }).waitFor();
      await received.getByRole("button", { name: "Accept" }).click();
      await toast(guest.page, "Invitation accepted").waitFor();
      await received.getByText("accepted").waitFor();
      await guest.page.keyboard.press("Escape");

      // The accepted workspace shows under "Invited" and becomes active from the switcher.
      await guest.page.getByRole("button", { name: "Workspace: Team" }).waitFor();
      await openSwitcher(guest.page, "Team");
      const entry = workspaceList(guest.page).getByRole("button", { name: /Team/ });
      await entry.getByText("Invited").waitFor();
      assert.equal(await workspaceList(guest.page).getByRole("button", { name: "Rename Team" }).count(), 0);
      await guest.page.keyboard.press("Escape");
      await guest.page.getByRole("banner").getByText("Invited", { exact: true }).waitFor();
      assert.equal(await guest.page.getByRole("button", { name: "Invite to workspace" }).isDisabled(), true);
      assert.match(guest.page.url(), /[?&]workspace=\d+/);

      // The owner, back later (the sent list is cached for 20 s), sees the member and
      // revokes the access.
      await owner.page.reload();
      await owner.page.getByRole("button", { name: "Invite to workspace" }).click();
      const again = owner.page.getByRole("dialog", { name: /Invite members/ });
      const member = again.getByRole("list", { name: "Invitations sent" }).getByRole("listitem").filter({ hasText: "accepted" });
      await member.waitFor();
      await member.getByRole("button", { name: "Cancel invitation" }).click();
      const question = owner.page.getByRole("dialog", { name: "Revoke member access?" });
      await question.getByText("This user will immediately lose access to the workspace.").waitFor();
      await question.getByRole("button", { name: "Revoke access" }).click();
      await toast(owner.page, "Access revoked").waitFor();
      await again.getByText("No invitations yet").waitFor();

      const list = await (await fetch(`${stack.standin.apiBaseUrl}/workspaces`, { headers: { Authorization: `Bearer ${GUEST.token}` } })).json();
      assert.deepEqual(list.data.invited_workspaces, []);
      await guest.page.reload();
      await guest.page.getByRole("button", { name: "Workspace: Workspaces" }).waitFor();
      assert.deepEqual([...owner.problems, ...guest.problems], []);
    } finally {
      await owner.context.close();
      await guest.context.close();
    }
  });

  it("picks up a new invitation with the five-minute background refresh", async () => {
    const guest = await memberPage(GUEST, { clock: true });
    try {
      await guest.page.getByRole("button", { name: "Workspace: Workspaces" }).waitFor();
      await guest.page.getByRole("button", { name: "Invitations" }).waitFor();
      assert.equal(await guest.page.getByLabel("1 pending").count(), 0);
      const team = (await (await fetch(`${stack.standin.apiBaseUrl}/workspaces`, { headers: { Authorization: `Bearer ${OWNER.token}` } })).json()).data.workspaces[0];
      const invited = await fetch(`${stack.standin.apiBaseUrl}/workspace/${team.id}/invitations`, {
        method: "POST",
        headers: { Authorization: `Bearer ${OWNER.token}`, "Content-Type": "application/json" },
        body: JSON.stringify({ mobile: GUEST.mobile }),
      });
      assert.equal(invited.status, 200);
      await guest.page.clock.runFor(299_000);
      await guest.page.waitForTimeout(300);
      assert.equal(await guest.page.getByLabel("1 pending").count(), 0, "nothing is fetched before five minutes");
      await guest.page.clock.runFor(1_500);
      await guest.page.getByLabel("1 pending").waitFor();
    } finally {
      await guest.context.close();
    }
  });
});
