import { HeroUIProvider } from "@heroui/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge } from "../../shell/guards/fake_bridge";
import { AppUpdaterProvider } from "./AppUpdaterProvider";
import { CheckForUpdatesButton } from "./CheckForUpdatesButton";
import { InstalledVersionLabel } from "./InstalledVersionLabel";

function mount() {
  return render(
    <QueryClientProvider client={new QueryClient()}>
      <HeroUIProvider>
        <AppUpdaterProvider>
          <div data-testid="toolbar">
            <InstalledVersionLabel />
            <CheckForUpdatesButton />
          </div>
        </AppUpdaterProvider>
      </HeroUIProvider>
    </QueryClientProvider>,
  );
}

let bridge: ReturnType<typeof installFakeBridge> | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
});

describe("installed version and the check button", () => {
  it("are absent outside the desktop shell", () => {
    mount();
    expect(screen.getByTestId("toolbar").innerHTML).toBe("");
  });

  it("show the installed version inside the shell, the label hidden on narrow windows", async () => {
    bridge = installFakeBridge({ "app.version": () => "1.0.7" });
    mount();
    const label = await screen.findByText("v1.0.7");
    expect(label.className).toMatch(/(^|\s)hidden(\s|$)/);
    expect(label.className).toMatch(/(^|\s)sm:inline(\s|$)/);
    expect(await screen.findByRole("button", { name: "Check for updates (v1.0.7)" })).toBeTruthy();
  });

  it("inside the shell without a version: no label, a plain button", async () => {
    bridge = installFakeBridge({ "app.version": () => {
      throw "no version";
    } });
    mount();
    await waitFor(() => expect(bridge!.commands().filter((c) => c === "app.version").length).toBe(3));
    await act(async () => {});
    expect(screen.getByRole("button", { name: "Check for updates" })).toBeTruthy();
    expect([...screen.getByTestId("toolbar").children].map((c) => c.tagName)).toEqual(["BUTTON"]);
  });
});
