import { HeroUIProvider } from "@heroui/react";
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { ConfirmDialog } from "./ConfirmDialog";

function Harness({ onConfirm, loading = false }: { onConfirm(): unknown; loading?: boolean }) {
  const [open, setOpen] = useState(true);
  return (
    <HeroUIProvider>
      <p>{open ? "open" : "closed"}</p>
      <ConfirmDialog
        isOpen={open}
        title="Delete folder"
        description="It goes with its requests."
        confirmLabel="Delete"
        isConfirmLoading={loading}
        onOpenChange={setOpen}
        onConfirm={onConfirm}
      />
    </HeroUIProvider>
  );
}

const setup = (onConfirm: () => unknown, loading?: boolean) => {
  const user = userEvent.setup();
  render(<Harness onConfirm={onConfirm} loading={loading} />);
  return user;
};

describe("ConfirmDialog", () => {
  it("shows the title, the description and the two labels, cancel first", async () => {
    setup(() => {});
    const dialog = await screen.findByRole("dialog");
    expect(dialog.textContent).toContain("Delete folder");
    expect(dialog.textContent).toContain("It goes with its requests.");
    // react-aria adds unnamed dismiss buttons for screen readers around the dialog.
    const buttons = screen.getAllByRole("button").map((b) => b.textContent).filter(Boolean);
    expect(buttons).toEqual(["Cancel", "Delete"]);
  });

  it("confirms on Enter once and closes when the action completes", async () => {
    const onConfirm = vi.fn();
    const user = setup(onConfirm);
    await screen.findByRole("dialog");
    // Focus on "Cancel" must not turn Enter into a cancel.
    screen.getByRole("button", { name: "Cancel" }).focus();
    await user.keyboard("{Enter}");
    expect(onConfirm).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(screen.getByText("closed")).toBeTruthy());
  });

  it.each([
    ["Shift+Enter", { code: "Enter", shiftKey: true }],
    ["Ctrl+Enter", { code: "Enter", ctrlKey: true }],
    ["a held-down Enter", { code: "Enter", repeat: true }],
    ["another key", { code: "Space" }],
  ])("ignores %s", async (_name, init) => {
    const onConfirm = vi.fn();
    setup(onConfirm);
    await screen.findByRole("dialog");
    act(() => {
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, ...init }));
    });
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("confirms on the keypad's Enter", async () => {
    const onConfirm = vi.fn();
    setup(onConfirm);
    await screen.findByRole("dialog");
    act(() => {
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", code: "NumpadEnter" }));
    });
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  it("stays open when the action fails", async () => {
    const onConfirm = vi.fn().mockRejectedValue(new Error("refused"));
    const user = setup(onConfirm);
    await user.click(await screen.findByRole("button", { name: "Delete" }));
    await waitFor(() => expect(onConfirm).toHaveBeenCalled());
    await act(async () => {});
    expect(screen.getByText("open")).toBeTruthy();
    expect(screen.getByRole("dialog")).toBeTruthy();
  });

  it("while loading, neither Enter, Escape nor Cancel does anything", async () => {
    const onConfirm = vi.fn();
    const user = setup(onConfirm, true);
    await screen.findByRole("dialog");
    await user.keyboard("{Enter}");
    await user.keyboard("{Escape}");
    expect(screen.getByRole("button", { name: "Cancel" }).hasAttribute("disabled")).toBe(true);
    expect(onConfirm).not.toHaveBeenCalled();
    expect(screen.getByText("open")).toBeTruthy();
  });

  it("Cancel closes without confirming", async () => {
    const onConfirm = vi.fn();
    const user = setup(onConfirm);
    await user.click(await screen.findByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.getByText("closed")).toBeTruthy());
    expect(onConfirm).not.toHaveBeenCalled();
  });
});
