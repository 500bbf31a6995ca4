import { HeroUIProvider } from "@heroui/react";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { AppSettingsStore, SETTINGS_KEY } from "../app_settings_store";
import { stubMatchMedia } from "../dialogs/toast_testing";
import { ThemeProvider } from "../ThemeProvider";
import { SettingsDialog } from "./SettingsDialog";
import { stubCssEscape, stubResizeObserver } from "../testing/jsdom_layout";

vi.mock("../toasts", () => ({ success: () => {}, error: () => {} }));
stubResizeObserver();
stubCssEscape();

beforeEach(() => {
  stubMatchMedia();
  localStorage.clear();
  const s = AppSettingsStore.getState();
  s.setLogTimezone("UTC");
  s.setUseSystemProxyForApp(false);
  s.setUseSystemProxyForRequests(false);
});

function mount(onClose = () => {}) {
  const view = render(
    <ThemeProvider>
      <HeroUIProvider>
        <SettingsDialog isOpen onClose={onClose} onStartOnboarding={() => {}} />
      </HeroUIProvider>
    </ThemeProvider>,
  );
  return { ...view, dialog: screen.getByRole("dialog", { name: "Settings" }) };
}

const stored = () => JSON.parse(localStorage.getItem(SETTINGS_KEY) ?? "{}").state;

describe("SettingsDialog", () => {
  it("sets the theme from its card and names it", async () => {
    const { dialog } = mount();
    const card = (title: string) => within(dialog).getByRole("button", { name: new RegExp(title) });
    await userEvent.click(card("Kobu Dark"));
    expect(card("Kobu Dark").getAttribute("aria-pressed")).toBe("true");
    expect(card("Kobu Light").getAttribute("aria-pressed")).toBe("false");
    expect(within(dialog).getByText("Dark")).toBeTruthy();
    expect(document.documentElement.classList.contains("dark")).toBe(true);
    await userEvent.click(card("System"));
    expect(within(dialog).getByText("System (light)")).toBeTruthy();
  });

  it("writes the proxy switches at once", async () => {
    const { dialog } = mount();
    await userEvent.click(within(dialog).getByRole("tab", { name: "Network" }));
    await userEvent.click(within(dialog).getByRole("switch", { name: "Use system proxy for app" }));
    expect(AppSettingsStore.getState().useSystemProxyForApp).toBe(true);
    expect(AppSettingsStore.getState().useSystemProxyForRequests).toBe(false);
    expect(stored().useSystemProxyForApp).toBe(true);
    await userEvent.click(within(dialog).getByRole("switch", { name: "Use system proxy for requests" }));
    expect(stored().useSystemProxyForRequests).toBe(true);
  });

  it("stores the chosen log time zone and starts on Appearance at the next opening", async () => {
    const { dialog, unmount } = mount();
    await userEvent.click(within(dialog).getByRole("tab", { name: "Request logs" }));
    const zone = within(dialog).getByRole("combobox", { name: "Log timezone" }) as HTMLSelectElement;
    expect(within(zone).getAllByRole("option").map((o) => o.textContent)).toEqual(["UTC", "Tehran (Asia/Tehran)", "London", "New York", "Tokyo"]);
    await userEvent.selectOptions(zone, "Tehran (Asia/Tehran)");
    expect(AppSettingsStore.getState().logTimezone).toBe("Asia/Tehran");
    expect(stored().logTimezone).toBe("Asia/Tehran");
    unmount();
    const again = mount().dialog;
    expect(within(again).getByRole("tab", { name: "Appearance", selected: true })).toBeTruthy();
  });

  it("closes on Escape once, also after focus fell out of it to the page", async () => {
    const onClose = vi.fn();
    const { dialog } = mount(onClose);
    within(dialog).getByRole("tab", { name: "Network" }).focus();
    await userEvent.keyboard("{Escape}");
    expect(onClose).toHaveBeenCalledTimes(1);
    (document.activeElement as HTMLElement | null)?.blur();
    expect(document.activeElement).toBe(document.body);
    await userEvent.keyboard("{Escape}");
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
