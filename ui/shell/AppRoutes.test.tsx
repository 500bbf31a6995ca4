import { describe, expect, it } from "vitest";
import { render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { AppProviders } from "./AppProviders";
import { AppRoutes } from "./AppRoutes";
import { SessionExpiredStore } from "../service/session_expired_store";

function renderAt(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <QueryClientProvider client={new QueryClient()}>
        <AppProviders>
          <AppRoutes />
        </AppProviders>
      </QueryClientProvider>
    </MemoryRouter>,
  );
}

describe("routes", () => {
  it("shows no screen on an unknown path while the application-wide dialogs stay mounted", async () => {
    SessionExpiredStore.getState().open();
    renderAt("/no-such-screen");
    expect(await screen.findByText("Your session has ended")).toBeTruthy();
    expect(screen.queryByRole("heading")).toBeNull();
    SessionExpiredStore.getState().close();
  });

  it("sends a visitor without a stored session from the workspace route to sign-in", async () => {
    renderAt("/");
    expect(await screen.findByText("Sign in to your account")).toBeTruthy();
  });
});
