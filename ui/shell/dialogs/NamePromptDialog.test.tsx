import { HeroUIProvider } from "@heroui/react";
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import toast, { Toaster } from "react-hot-toast";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { NamePromptDialog } from "./NamePromptDialog";
import { stubMatchMedia } from "./toast_testing";

beforeAll(stubMatchMedia);
afterEach(() => toast.remove());

function Harness({ onSubmit, initialValue }: { onSubmit(name: string): unknown; initialValue?: string }) {
  const [open, setOpen] = useState(true);
  return (
    <HeroUIProvider>
      <button onClick={() => setOpen(true)}>reopen</button>
      <p>{open ? "open" : "closed"}</p>
      <NamePromptDialog
        isOpen={open}
        title="New folder"
        placeholder="Folder name"
        initialValue={initialValue}
        onOpenChange={setOpen}
        onSubmit={onSubmit}
      />
      <Toaster />
    </HeroUIProvider>
  );
}

function setup(onSubmit: (name: string) => unknown, initialValue?: string) {
  const user = userEvent.setup();
  render(<Harness onSubmit={onSubmit} initialValue={initialValue} />);
  return user;
}

describe("NamePromptDialog", () => {
  it("focuses the field and submits the trimmed name on Enter, then closes", async () => {
    const onSubmit = vi.fn();
    const user = setup(onSubmit);
    const field = await screen.findByRole("textbox", { name: "Folder name" });
    await waitFor(() => expect(document.activeElement).toBe(field));
    await user.type(field, "  Billing  {Enter}");
    expect(onSubmit).toHaveBeenCalledWith("Billing");
    await waitFor(() => expect(screen.getByText("closed")).toBeTruthy());
  });

  it.each([["empty", ""], ["only spaces", "   "]])("refuses a name that is %s", async (_name, typed) => {
    const onSubmit = vi.fn();
    const user = setup(onSubmit);
    const field = await screen.findByRole("textbox", { name: "Folder name" });
    if (typed) await user.type(field, typed);
    await user.click(screen.getByRole("button", { name: "Create" }));
    expect(await screen.findByText("Name is required")).toBeTruthy();
    expect(onSubmit).not.toHaveBeenCalled();
    expect(screen.getByText("open")).toBeTruthy();
  });

  it("stays open with the text when the submit fails", async () => {
    const onSubmit = vi.fn().mockRejectedValue(new Error("taken"));
    const user = setup(onSubmit);
    await user.type(await screen.findByRole("textbox", { name: "Folder name" }), "Billing{Enter}");
    await waitFor(() => expect(onSubmit).toHaveBeenCalled());
    await act(async () => {});
    expect(screen.getByText("open")).toBeTruthy();
    expect(screen.getByRole("textbox", { name: "Folder name" })).toHaveProperty("value", "Billing");
  });

  it("shows the initial value again after typing, cancelling and reopening", async () => {
    const user = setup(() => {}, "Untitled");
    const field = await screen.findByRole("textbox", { name: "Folder name" });
    expect(field).toHaveProperty("value", "Untitled");
    await user.type(field, " draft");
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.getByText("closed")).toBeTruthy());
    await user.click(screen.getByRole("button", { name: "reopen", hidden: true }));
    expect(await screen.findByRole("textbox", { name: "Folder name" })).toHaveProperty("value", "Untitled");
  });
});
