import { HeroUIProvider } from "@heroui/react";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ExportDoneDialog } from "./ExportDoneDialog";

const shell = vi.hoisted(() => ({ desktop: true, reveal: vi.fn() }));
vi.mock("../desktop", async (original) => ({
  ...(await original<typeof import("../desktop")>()),
  get isDesktop() {
    return shell.desktop;
  },
  revealItemInDir: shell.reveal,
}));

beforeEach(() => {
  shell.desktop = true;
  shell.reveal.mockReset().mockResolvedValue(undefined);
});

function show(props: { filePath?: string; projectName?: string; entityLabel?: string }, onClose = vi.fn()) {
  render(
    <HeroUIProvider>
      <ExportDoneDialog isOpen onClose={onClose} {...props} />
    </HeroUIProvider>,
  );
  return { onClose, user: userEvent.setup() };
}

describe("ExportDoneDialog", () => {
  it("names what was exported and where, and opens its folder", async () => {
    const { user } = show({ filePath: "/home/m/Shop-export.json", projectName: "Shop" });
    const dialog = await screen.findByRole("dialog");
    expect(dialog.textContent).toContain("Project exported");
    expect(dialog.textContent).toContain("Shop was saved successfully.");
    expect(screen.getByLabelText("Saved file").textContent).toBe("/home/m/Shop-export.json");
    expect(dialog.textContent).toContain("Keep this file as a backup of your project.");
    expect(dialog.textContent).toContain("To restore or move it, use Import collection in the workspace toolbar.");
    await user.click(screen.getByRole("button", { name: "Open folder" }));
    expect(shell.reveal).toHaveBeenCalledWith("/home/m/Shop-export.json");
  });

  it("without a path shows no path box and no Open folder", async () => {
    show({ projectName: "Shop", entityLabel: "Workspace" });
    const dialog = await screen.findByRole("dialog");
    expect(dialog.textContent).toContain("Workspace exported");
    expect(dialog.textContent).toContain("backup of your workspace.");
    expect(screen.queryByLabelText("Saved file")).toBeNull();
    expect(screen.queryByRole("button", { name: "Open folder" })).toBeNull();
  });

  it("in a browser offers no Open folder even with a path", async () => {
    shell.desktop = false;
    show({ filePath: "Shop-export.json" });
    await screen.findByRole("dialog");
    expect(screen.getByLabelText("Saved file")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Open folder" })).toBeNull();
  });

  it.each([["Done"], ["Close"]])("%s calls onClose", async (name) => {
    const { onClose, user } = show({});
    await user.click(await screen.findByRole("button", { name }));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
  });
});
