import { HeroUIProvider } from "@heroui/react";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { UnsavedChangesDialog } from "./UnsavedChangesDialog";

type Handlers = { onSaveAndClose?: () => unknown; onDiscard?: () => void; isSaving?: boolean; closes?: boolean };

// `closes` false: the caller hears the close wish but keeps the dialog open.
function Harness({ onSaveAndClose = () => true, onDiscard = () => {}, isSaving = false, closes = true }: Handlers) {
  const [open, setOpen] = useState(true);
  const [wishes, setWishes] = useState(0);
  return (
    <HeroUIProvider>
      <p>{open ? "open" : "closed"}</p>
      <p>{`close wishes: ${wishes}`}</p>
      <button onClick={() => setOpen(false)}>caller closes</button>
      <UnsavedChangesDialog
        isOpen={open}
        isSaving={isSaving}
        onOpenChange={(next) => {
          if (!next) setWishes((n) => n + 1);
          if (closes) setOpen(next);
        }}
        onSaveAndClose={onSaveAndClose}
        onDiscard={onDiscard}
      />
    </HeroUIProvider>
  );
}

function setup(handlers: Handlers = {}) {
  const user = userEvent.setup();
  render(<Harness {...handlers} />);
  return user;
}

describe("UnsavedChangesDialog", () => {
  it("offers Cancel, Discard and Save & Close in that order, with the default texts", async () => {
    setup();
    const dialog = await screen.findByRole("dialog");
    expect(dialog.textContent).toContain("Unsaved changes");
    expect(dialog.textContent).toContain("This tab has changes that have not been saved. Save before closing?");
    const labels = screen.getAllByRole("button").map((b) => b.textContent).filter((t) => t && !t.startsWith("caller"));
    expect(labels).toEqual(["Cancel", "Discard", "Save & Close"]);
  });

  it.each([
    ["returns false", () => false, "open", 0],
    ["fails", () => Promise.reject(new Error("refused")), "open", 0],
    ["returns nothing", () => undefined, "closed", 1],
    ["resolves true", () => Promise.resolve(true), "closed", 1],
  ])("Save & Close whose handler %s", async (_name, onSaveAndClose, state, wishes) => {
    const user = setup({ onSaveAndClose });
    await user.click(await screen.findByRole("button", { name: "Save & Close" }));
    await act(async () => {});
    await waitFor(() => expect(screen.getByText(state)).toBeTruthy());
    expect(screen.getByText(`close wishes: ${wishes}`)).toBeTruthy();
  });

  it("Discard closes and calls onDiscard as the close ends", async () => {
    const onDiscard = vi.fn();
    const user = setup({ onDiscard });
    await user.click(await screen.findByRole("button", { name: "Discard" }));
    await waitFor(() => expect(screen.getByText("closed")).toBeTruthy());
    expect(onDiscard).toHaveBeenCalledTimes(1);
  });

  it("keeps the discard in mind until the caller closes, and forgets it on Cancel", async () => {
    const onDiscard = vi.fn();
    const user = setup({ onDiscard, closes: false });
    await user.click(await screen.findByRole("button", { name: "Discard" }));
    expect(screen.getByText("close wishes: 1")).toBeTruthy();
    expect(onDiscard).not.toHaveBeenCalled();
    // A plain click: a pointer press outside the dialog would count as a backdrop click.
    fireEvent.click(screen.getByRole("button", { name: "caller closes", hidden: true }));
    await waitFor(() => expect(onDiscard).toHaveBeenCalledTimes(1));
  });

  it("a Cancel after Discard, before the close, is a plain cancel", async () => {
    const onDiscard = vi.fn();
    const user = setup({ onDiscard, closes: false });
    await user.click(await screen.findByRole("button", { name: "Discard" }));
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    // A plain click: a pointer press outside the dialog would count as a backdrop click.
    fireEvent.click(screen.getByRole("button", { name: "caller closes", hidden: true }));
    await act(async () => {});
    expect(onDiscard).not.toHaveBeenCalled();
  });

  it("Escape before saving closes like Cancel, without discarding", async () => {
    const onDiscard = vi.fn();
    const user = setup({ onDiscard });
    await screen.findByRole("dialog");
    await user.keyboard("{Escape}");
    await waitFor(() => expect(screen.getByText("closed")).toBeTruthy());
    expect(onDiscard).not.toHaveBeenCalled();
  });

  it("while saving, Escape and the backdrop leave it open and Cancel and Discard are disabled", async () => {
    const user = setup({ isSaving: true });
    const dialog = await screen.findByRole("dialog");
    await user.keyboard("{Escape}");
    fireEvent.pointerDown(document.body);
    fireEvent.pointerUp(document.body);
    fireEvent.click(document.body);
    expect(screen.getByText("open")).toBeTruthy();
    expect(screen.getByText("close wishes: 0")).toBeTruthy();
    expect(dialog.isConnected).toBe(true);
    for (const name of ["Cancel", "Discard"]) {
      expect(screen.getByRole("button", { name }).hasAttribute("disabled")).toBe(true);
    }
  });
});
