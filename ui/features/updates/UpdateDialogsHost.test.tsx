import { HeroUIProvider } from "@heroui/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Toaster } from "react-hot-toast";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { restoreService, serve } from "../../service/testing/fake_service";
import { stubMatchMedia } from "../../shell/dialogs/toast_testing";
import { installFakeBridge } from "../../shell/guards/fake_bridge";
import { TabsStore, type RequestTab } from "../../workspace/tabs/tabs_store";
import { AppUpdaterProvider } from "./AppUpdaterProvider";
import { CheckForUpdatesButton } from "./CheckForUpdatesButton";
import { UpdateDialogsHost } from "./UpdateDialogsHost";

type Message = unknown;
const UPDATE = { version: "1.1.0", currentVersion: "1.0.0", body: "Faster sends", date: null, rawJson: {} };

function shell(answers: Parameters<typeof installFakeBridge>[0]) {
  const bridge = installFakeBridge({ "app.version": () => "1.0.0", ...answers });
  const channels: { onmessage: ((m: Message) => void) | null }[] = [];
  window.__KOBU_IPC__!.channel = () => {
    const ch = { id: channels.length, ref: `__CHANNEL__:${channels.length}`, onmessage: null };
    channels.push(ch);
    return ch;
  };
  const send = (m: Message) => channels.at(-1)?.onmessage?.(m);
  return { bridge, send };
}

function mount() {
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <HeroUIProvider>
        <AppUpdaterProvider>
          <CheckForUpdatesButton />
          <UpdateDialogsHost />
        </AppUpdaterProvider>
      </HeroUIProvider>
      <Toaster />
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const dirtyTab: RequestTab = { id: "t1", title: "Users", isDirty: true, sourceExamples: [] };
let bridge: ReturnType<typeof installFakeBridge> | null = null;

beforeEach(() => {
  stubMatchMedia();
  serve(() => ({ status: 200, data: { status: true, data: [] } }));
});
afterEach(() => {
  bridge?.remove();
  restoreService();
  TabsStore.setState({ tabs: [] });
});

describe("self-update", () => {
  it("offers the signed update, asks about unsaved changes, and Cancel postpones it", async () => {
    const s = shell({ "updater.check": () => UPDATE, "updater.download_and_install": () => null, "process.restart": () => null });
    bridge = s.bridge;
    TabsStore.setState({ tabs: [dirtyTab] });
    const user = mount();
    await user.click(await screen.findByRole("button", { name: "Check for updates (v1.0.0)" }));
    expect(await screen.findByText("New version available")).toBeTruthy();
    expect(screen.getByText("Faster sends")).toBeTruthy();
    await user.click(screen.getByRole("button", { name: "Update now" }));
    expect(await screen.findByText("Unsaved changes")).toBeTruthy();
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(await screen.findByRole("button", { name: "Update now" })).toBeTruthy();
    expect(s.bridge.commands()).not.toContain("updater.download_and_install");
    expect(s.bridge.commands()).not.toContain("process.restart");
  });

  it("installs with progress and restarts once the changes are given up", async () => {
    let finish: () => void = () => {};
    const s = shell({
      "updater.check": () => UPDATE,
      "updater.download_and_install": () => new Promise<null>((resolve) => (finish = () => resolve(null))),
      "process.restart": () => null,
    });
    bridge = s.bridge;
    TabsStore.setState({ tabs: [dirtyTab] });
    const user = mount();
    await user.click(await screen.findByRole("button", { name: "Check for updates (v1.0.0)" }));
    await user.click(await screen.findByRole("button", { name: "Update now" }));
    await user.click(await screen.findByRole("button", { name: "Close anyway" }));
    await waitFor(() => expect(s.bridge.commands()).toContain("updater.download_and_install"));
    await act(async () => {
      s.send({ event: "Started", data: { contentLength: 400 } });
      s.send({ event: "Progress", data: { chunkLength: 100 } });
    });
    expect(await screen.findByText("25%")).toBeTruthy();
    expect(screen.getByText("Updating to v1.1.0")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Later" })).toBeNull();
    await act(async () => s.send({ event: "Finished" }));
    expect(await screen.findByText("Installing update…")).toBeTruthy();
    expect(screen.getByText("—")).toBeTruthy();
    await act(async () => finish());
    await waitFor(() => expect(s.bridge.commands()).toContain("process.restart"));
  });

  it("shows a bad signature as its failure with the error code and no release-list check", async () => {
    const s = shell({
      "updater.check": () => UPDATE,
      "updater.download_and_install": () => {
        throw "minisign: signature verification failed";
      },
    });
    bridge = s.bridge;
    const calls = serve(() => ({ status: 200, data: { status: true, data: [] } }));
    const user = mount();
    await user.click(await screen.findByRole("button", { name: "Check for updates (v1.0.0)" }));
    await user.click(await screen.findByRole("button", { name: "Update now" }));
    expect(await screen.findByText("Something went wrong")).toBeTruthy();
    expect(screen.getByText("Update signature mismatch. Reinstall the app from the same signing key as CI releases.")).toBeTruthy();
    expect(screen.getByText("ERR_DOWNLOAD_FAILED")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Try again" })).toBeTruthy();
    expect(calls).toEqual([]);
  });
});

describe("release list", () => {
  it("after a quiet self-updater, offers the newer listed release and saves its installer with progress", async () => {
    let answer: (bytes: number) => void = () => {};
    const s = shell({
      "updater.check": () => null,
      "path.resolve_directory": () => "/home/u/Downloads",
      "path.join": (args) => (args.paths as string[]).join("/"),
      download_release: () => new Promise<number>((resolve) => (answer = resolve)),
    });
    bridge = s.bridge;
    serve(() => ({
      status: 200,
      data: { status: true, data: [{ version: "1.2.0", status: "latest", description: "New look", linux_url: "https://cdn.example.test/Kobu%201.2.0.AppImage", windows_url: "https://cdn.example.test/K.exe", mac_url: "https://cdn.example.test/K.dmg" }] },
    }));
    const user = mount();
    await user.click(await screen.findByRole("button", { name: "Check for updates (v1.0.0)" }));
    expect(await screen.findByText("You're on the latest version (v1.0.0).")).toBeTruthy();
    expect(await screen.findByText("Version 1.2.0 is available")).toBeTruthy();
    await user.click(screen.getByRole("button", { name: "Download" }));
    await waitFor(() => expect(s.bridge.commands()).toContain("download_release"));
    await act(async () => s.send({ loaded: 10, total: 10, percent: 95 }));
    expect(await screen.findByText("95%")).toBeTruthy();
    expect(screen.getByText("Keep the app open until the download finishes.")).toBeTruthy();
    await act(async () => answer(10));
    expect(await screen.findByText("Download complete")).toBeTruthy();
    expect(screen.getByText("Kobu 1.2.0.AppImage")).toBeTruthy();
    const call = s.bridge.calls.find((c) => c.cmd === "download_release");
    expect(call?.args.destPath).toBe("/home/u/Downloads/Kobu 1.2.0.AppImage");
    expect(screen.getByRole("button", { name: "Open folder" })).toBeTruthy();
  });

  it("refuses an installer that would travel in the clear", async () => {
    const s = shell({ "updater.check": () => null });
    bridge = s.bridge;
    serve(() => ({
      status: 200,
      data: { status: true, data: [{ version: "1.2.0", status: "latest", linux_url: "http://cdn.example.test/K.AppImage", windows_url: "http://cdn.example.test/K.exe", mac_url: "http://cdn.example.test/K.dmg" }] },
    }));
    const user = mount();
    await user.click(await screen.findByRole("button", { name: "Check for updates (v1.0.0)" }));
    await user.click(await screen.findByRole("button", { name: "Download" }));
    expect(await screen.findByText("Download failed")).toBeTruthy();
    expect(screen.getByText("The installer must be downloaded over a secure (https) connection.")).toBeTruthy();
    expect(s.bridge.commands()).not.toContain("download_release");
  });
});
