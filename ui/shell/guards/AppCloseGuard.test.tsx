import { HeroUIProvider } from "@heroui/react";
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge } from "./fake_bridge";

type Shell = ReturnType<typeof installFakeBridge>;
const CLOSE = "window.close-requested";

// The guard is a desktop-only piece and the closing flag lives for the page: each test
// loads a fresh page's modules with the bridge already present.
async function mount(answers: Parameters<typeof installFakeBridge>[0] = {}) {
  const shell = installFakeBridge(answers);
  vi.resetModules();
  const { AppCloseGuard } = await import("./AppCloseGuard");
  const { TabsStore } = await import("../../workspace/tabs/tabs_store");
  render(
    <HeroUIProvider>
      <AppCloseGuard />
    </HeroUIProvider>,
  );
  await waitFor(() => expect(shell.listening(CLOSE)).toBe(true));
  return { shell, tabs: TabsStore.getState(), user: userEvent.setup() };
}

async function requestClose(shell: Shell) {
  await act(async () => shell.emit(CLOSE));
}

const exitCalls = (shell: Shell) => shell.calls.filter((c) => c.cmd === "process.exit");

// A close request let through is followed by the shell's destroy, which the grants
// refuse; the page's rejection filter keeps that refusal quiet, here it is collected.
let unhandled: unknown[];
const onUnhandled = (reason: unknown) => void unhandled.push(reason);
beforeEach(() => {
  unhandled = [];
  process.on("unhandledRejection", onUnhandled);
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => {
  process.off("unhandledRejection", onUnhandled);
  vi.restoreAllMocks();
  delete window.__KOBU_IPC__;
});

describe("AppCloseGuard", () => {
  it("with a dirty visible tab asks first; Cancel keeps the window and the tab", async () => {
    const { shell, tabs, user } = await mount({ "process.exit": () => null });
    tabs.addTab({ id: "t1", title: "Orders", isDirty: true });
    await requestClose(shell);
    const dialog = await screen.findByRole("dialog");
    expect(dialog.textContent).toContain("Unsaved changes");
    expect(dialog.textContent).toContain(
      "You have unsaved changes in one or more tabs. Closing the app will discard them.",
    );
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(exitCalls(shell)).toEqual([]);
    // The request was cancelled: no destroy followed it.
    expect(shell.commands()).not.toContain("window.destroy");
  });

  it("Close anyway exits with code 0, and a further close during the exit asks nothing", async () => {
    const { shell, tabs, user } = await mount({ "process.exit": () => new Promise(() => {}) });
    tabs.addTab({ id: "t1", isDirty: true });
    await requestClose(shell);
    await user.click(await screen.findByRole("button", { name: "Close anyway" }));
    expect(exitCalls(shell)).toEqual([{ cmd: "process.exit", args: { code: 0 } }]);
    await requestClose(shell);
    await act(async () => {});
    expect(exitCalls(shell)).toHaveLength(1);
    expect(screen.getAllByRole("dialog")).toHaveLength(1);
  });

  it.each([
    ["no tab", []],
    ["only clean tabs", [{ id: "a", isDirty: false }]],
    ["a dirty tab that is hidden", [{ id: "h", isDirty: true, isHidden: true }]],
  ])("with %s closes at once", async (_case, open) => {
    const { shell, tabs } = await mount({ "process.exit": () => null });
    for (const tab of open) tabs.addTab(tab);
    await requestClose(shell);
    await waitFor(() => expect(exitCalls(shell)).toHaveLength(1));
    expect(screen.queryByRole("dialog")).toBeNull();
    await waitFor(() => expect(unhandled).toEqual(["Command window.destroy not allowed by ACL"]));
  });

  it("when the exit fails, stops listening and closes the window, which the shell then destroys", async () => {
    const { shell } = await mount({ "window.close": () => null });
    await requestClose(shell);
    await waitFor(() => expect(shell.commands()).toContain("window.close"));
    const after = shell.commands().slice(shell.commands().indexOf("process.exit"));
    expect(after.filter((c) => c !== "window.destroy")).toEqual(["process.exit", "event.unlisten", "window.close"]);
    expect(shell.listening(CLOSE)).toBe(false);
  });

  it("when the window close fails as well, the next close request is guarded again", async () => {
    const { shell, tabs } = await mount();
    await requestClose(shell);
    await waitFor(() => expect(shell.commands().filter((c) => c === "event.listen")).toHaveLength(2));
    expect(shell.listening(CLOSE)).toBe(true);
    tabs.addTab({ id: "t1", isDirty: true });
    await requestClose(shell);
    expect(await screen.findByRole("dialog")).toBeTruthy();
  });
});
