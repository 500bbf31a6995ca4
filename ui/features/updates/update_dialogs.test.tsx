import { HeroUIProvider } from "@heroui/react";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { revealInFolder } from "../../shell/files/reveal_in_folder";
import { installFakeBridge } from "../../shell/guards/fake_bridge";
import { InstallerDownloadDialog, type InstallerDownloadDialogProps } from "./InstallerDownloadDialog";
import { UpdaterDialog, type UpdaterDialogProps } from "./UpdaterDialog";

vi.mock("../../shell/files/reveal_in_folder", () => ({ revealInFolder: vi.fn(async () => true) }));

function updater(props: Partial<UpdaterDialogProps>) {
  const p: UpdaterDialogProps = {
    isOpen: true,
    phase: "available",
    update: { version: "1.1.0", body: "Faster sends" },
    progress: 0,
    errorMessage: null,
    currentVersion: "1.0.7",
    onInstall: vi.fn(),
    onRetry: vi.fn(),
    onDismiss: vi.fn(),
    ...props,
  };
  render(
    <HeroUIProvider>
      <UpdaterDialog {...p} />
    </HeroUIProvider>,
  );
  return p;
}

function installer(props: Partial<InstallerDownloadDialogProps>) {
  const p: InstallerDownloadDialogProps = {
    isOpen: true,
    release: { version: "1.2.0", status: "latest", description: "New look" },
    currentVersion: "1.0.7",
    downloadUrl: "https://cdn.example.test/Kobu.AppImage",
    phase: "available",
    progress: 0,
    errorMessage: null,
    savedFilePath: null,
    onDownload: vi.fn(),
    onDismiss: vi.fn(),
    ...props,
  };
  render(
    <HeroUIProvider>
      <InstallerDownloadDialog {...p} />
    </HeroUIProvider>,
  );
  return p;
}

const dialogText = async () => (await screen.findByRole("dialog")).textContent ?? "";
const closeButton = () => screen.queryByRole("button", { name: "Close" });

let bridge: ReturnType<typeof installFakeBridge> | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
});

describe("UpdaterDialog", () => {
  it.each([
    ["a newer version", { version: "1.1.0" }, ["v1.0.7", "→", "v1.1.0"]],
    ["the installed version again", { version: "1.0.7" }, ["v1.0.7"]],
  ])("shows the version row for %s", async (_name, update, chips) => {
    updater({ update });
    await dialogText();
    const row = screen.getByText("Version").parentElement!;
    expect([...row.children].slice(1).map((c) => c.textContent)).toEqual(chips);
  });

  it.each([
    ["notes", "  Faster sends\nDark mode  ", true],
    ["no notes", undefined, false],
    ["blank notes", " \n ", false],
  ])("with %s shows the notes section: %s", async (_name, body, shown) => {
    updater({ update: { version: "1.1.0", body } });
    expect((await dialogText()).includes("Release notes")).toBe(shown);
    if (shown) expect(screen.getByText(/Faster sends/).textContent).toBe("Faster sends\nDark mode");
  });

  it("while installing reads —, has an indeterminate bar and cannot be closed", async () => {
    const p = updater({ phase: "installing", progress: 100 });
    const text = await dialogText();
    expect(text).toContain("Installing update…");
    expect(text).toContain("—");
    expect(text).toContain("The app will restart automatically when done");
    expect(screen.getByRole("progressbar", { name: "Update progress" }).getAttribute("aria-valuenow")).toBeNull();
    expect(closeButton()).toBeNull();
    await userEvent.keyboard("{Escape}");
    expect(p.onDismiss).not.toHaveBeenCalled();
    expect(screen.queryByRole("button", { name: "Update now" })).toBeNull();
  });

  it("a failure without a text shows the fallback, the error code, Dismiss and Try again", async () => {
    const p = updater({ phase: "error", errorMessage: null });
    const text = await dialogText();
    expect(text).toContain("Update failed");
    expect(text).toContain("Something went wrong");
    expect(text).toContain("An unexpected error occurred during the update process.");
    expect(text).toContain("Error code: ERR_DOWNLOAD_FAILED");
    expect(text).not.toContain("Version");
    await userEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(p.onRetry).toHaveBeenCalledOnce();
    const dismiss = screen.getAllByRole("button", { name: "Dismiss" }).find((b) => b.textContent === "Dismiss")!;
    await userEvent.click(dismiss);
    expect(p.onDismiss).toHaveBeenCalledOnce();
  });
});

describe("InstallerDownloadDialog", () => {
  it("renders nothing without a release", () => {
    installer({ release: null });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("without a URL for this platform says so and cannot download", async () => {
    installer({ downloadUrl: "" });
    expect(await dialogText()).toContain("No download URL for this platform. Check appVersions on the API.");
    expect(screen.getByRole("button", { name: "Download" }).hasAttribute("disabled")).toBe(true);
  });

  it.each([
    [0, null, ""],
    [95, "95", "95%"],
  ])("while downloading at %i%% the bar's value is %s and the dialog cannot be closed", async (progress, value, label) => {
    const p = installer({ phase: "downloading", progress });
    const text = await dialogText();
    expect(text).toContain("Downloading v1.2.0");
    expect(text).not.toContain("New look");
    if (label) expect(text).toContain(label);
    expect(screen.getByRole("progressbar", { name: "Download progress" }).getAttribute("aria-valuenow")).toBe(value);
    expect(closeButton()).toBeNull();
    expect(screen.queryByRole("button", { name: /^(Later|Download|Retry|Done)$/ })).toBeNull();
    await userEvent.keyboard("{Escape}");
    expect(p.onDismiss).not.toHaveBeenCalled();
  });

  it("a browser download ends without a file row and without Open folder", async () => {
    installer({ phase: "done", progress: 100, savedFilePath: null });
    const text = await dialogText();
    expect(text).toContain("Download complete");
    expect(text).toContain("Installer saved to your Downloads folder.");
    expect(text).toContain("Run the installer to complete the update.");
    expect(screen.queryByRole("button", { name: "Open folder" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Show in folder" })).toBeNull();
    expect(screen.getByRole("button", { name: "Done" })).toBeTruthy();
  });

  it("a desktop download names the file, keeps the path as its tooltip and reveals it", async () => {
    bridge = installFakeBridge();
    installer({ phase: "done", progress: 100, savedFilePath: "/home/u/Downloads/Kobu 1.2.0.AppImage" });
    await dialogText();
    expect(screen.getByText("Kobu 1.2.0.AppImage").getAttribute("title")).toBe("/home/u/Downloads/Kobu 1.2.0.AppImage");
    for (const name of ["Open folder", "Show in folder"]) await userEvent.click(screen.getByRole("button", { name }));
    expect(vi.mocked(revealInFolder).mock.calls).toEqual([["/home/u/Downloads/Kobu 1.2.0.AppImage"], ["/home/u/Downloads/Kobu 1.2.0.AppImage"]]);
  });

  it("a failure keeps the notes, hides the installed row and offers Retry", async () => {
    const p = installer({ phase: "error", errorMessage: "Download failed (404 Not Found)" });
    const text = await dialogText();
    expect(text).toContain("Download failed (404 Not Found)");
    expect(text).toContain("New look");
    expect(text).not.toContain("Installed");
    await userEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(p.onDownload).toHaveBeenCalledOnce();
  });
});
