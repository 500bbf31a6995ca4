import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it } from "vitest";
import { markTourPending } from "../referral/onboarding_flags";
import { stubMatchMedia } from "../../shell/dialogs/toast_testing";
import { ThemeProvider } from "../../shell/ThemeProvider";
import { OnboardingTour } from "./OnboardingTour";
import { tourSteps } from "./tour_steps";

stubMatchMedia();

const mount = () =>
  render(
    <ThemeProvider>
      <div data-tour="workspace-switcher">Workspaces</div>
      <OnboardingTour />
    </ThemeProvider>,
  );
const card = () => screen.queryByRole("dialog");
const pause = (ms: number) => act(() => new Promise((done) => setTimeout(done, ms)));
const openByEvent = () => act(() => void window.dispatchEvent(new Event("kobu-open-onboarding-tour")));
const primary = () => screen.getByRole("button", { name: /^(Next →|Finish) \(\d+\/9\)$/ });

beforeEach(() => localStorage.clear());

describe("OnboardingTour", () => {
  it("opens 600 ms after the screen shows for a new member, walks the steps and then stays closed", async () => {
    markTourPending();
    const first = mount();
    await pause(300);
    expect(card()).toBeNull();
    await waitFor(() => expect(screen.getByRole("dialog", { name: "Step 1 — Create a workspace" })).toBeTruthy());
    expect(screen.queryByRole("button", { name: "Back" })).toBeNull();

    await userEvent.click(primary());
    expect(screen.getByRole("dialog", { name: "Step 2 — Create a project" })).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(screen.getByRole("dialog", { name: "Step 1 — Create a workspace" })).toBeTruthy();
    for (let i = 0; i < tourSteps.length - 1; i++) await userEvent.click(primary());
    expect(primary().textContent).toBe("Finish (9/9)");
    await userEvent.click(primary());

    expect(card()).toBeNull();
    expect(localStorage.getItem("kobu_tour_completed")).toBe("1");
    expect(localStorage.getItem("kobu_pending_tour")).toBeNull();

    first.unmount();
    mount();
    await pause(800);
    expect(card()).toBeNull();
    // Started by hand it still opens, at step 1.
    openByEvent();
    expect(screen.getByRole("dialog", { name: "Step 1 — Create a workspace" })).toBeTruthy();
  });

  it("does not open when the screen is left within 600 ms, and the flag stays", async () => {
    markTourPending();
    const view = mount();
    await pause(200);
    view.unmount();
    await pause(600);
    expect(card()).toBeNull();
    expect(localStorage.getItem("kobu_pending_tour")).toBe("1");
  });

  it.each([["Skip tour"], ["Close"]])("%s ends the tour and marks it done", async (name) => {
    mount();
    openByEvent();
    await userEvent.click(screen.getByRole("button", { name }));
    expect(card()).toBeNull();
    expect(localStorage.getItem("kobu_tour_completed")).toBe("1");
  });

  it("keeps a running tour on its step when the window event comes again, and clears the pending flag", async () => {
    mount();
    openByEvent();
    await userEvent.click(primary());
    markTourPending();
    openByEvent();
    expect(screen.getByRole("dialog", { name: "Step 2 — Create a project" })).toBeTruthy();
    expect(localStorage.getItem("kobu_pending_tour")).toBeNull();
    expect(localStorage.getItem("kobu_tour_completed")).toBeNull();
  });

  it("ignores a click on the dimmed screen", async () => {
    mount();
    openByEvent();
    await userEvent.click(screen.getByTestId("tour-overlay"));
    expect(card()).not.toBeNull();
  });
});
