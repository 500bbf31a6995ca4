import { HeroUIProvider } from "@heroui/react";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { LoadErrorPage } from "./LoadErrorPage";

const reach = vi.hoisted(() => ({ answer: "connected" as "connected" | "failed" }));
vi.mock("./reachability", () => ({ testApiReachability: async () => reach.answer }));
const session = vi.hoisted(() => ({ ended: [] as unknown[] }));
vi.mock("../../service/session", () => ({ endSession: (options: unknown) => session.ended.push(options) }));

const renderPage = (props: Parameters<typeof LoadErrorPage>[0] = {}) =>
  render(
    <HeroUIProvider>
      <LoadErrorPage {...props} />
    </HeroUIProvider>,
  );

describe("LoadErrorPage", () => {
  it.each([
    ["connected", "Server is reachable."],
    ["failed", "Cannot reach the server."],
  ] as const)("the connection test reports %s", async (answer, text) => {
    reach.answer = answer;
    renderPage();
    expect(screen.getByText("Something went wrong")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Test Connection" }));
    expect(await screen.findByText(text)).toBeTruthy();
  });

  it("offers a retry only when given one, and logs out manually", async () => {
    const retry = vi.fn();
    const { unmount } = renderPage({ message: "Network error", onRetry: retry });
    expect(screen.getByText("Network error")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(retry).toHaveBeenCalledOnce();
    await userEvent.click(screen.getByRole("button", { name: "Logout" }));
    expect(session.ended).toEqual([{ reason: "manual" }]);
    unmount();
    renderPage();
    expect(screen.queryByRole("button", { name: "Try again" })).toBeNull();
  });
});
