// The start-up statements, in their fixed order. The stores and clients that other
// modules create at load time already exist when this runs (main.tsx imports them first).

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router";
import { QueryClientProvider } from "@tanstack/react-query";
import { queryClient } from "../service/query_client";
import { AppProviders } from "./AppProviders";
import { AppRoutes } from "./AppRoutes";
import { initErrorReporting } from "./error_reporting";
import { applyStoredTheme } from "./theme";
import { installRejectionFilter } from "./rejection_filter";
import { installDesktopGuards } from "./screens";

export type StartupSteps = {
  initErrorReporting(): void;
  applyStoredTheme(): void;
  installDesktopGuards(): void;
  installRejectionFilter(): void;
  render(): void;
};

export function runStartup(steps: StartupSteps): void {
  steps.initErrorReporting();
  steps.applyStoredTheme();
  steps.installDesktopGuards();
  steps.installRejectionFilter();
  steps.render();
}

/** The desktop window loads "index.html"; the routes know that page as "/". */
export function normaliseEntryPath(location: Location, history: History): void {
  if (location.pathname === "/index.html") {
    history.replaceState(history.state, "", `/${location.search}${location.hash}`);
  }
}

export function renderApp(container: HTMLElement): void {
  createRoot(container).render(
    <StrictMode>
      <BrowserRouter>
        <QueryClientProvider client={queryClient}>
          <AppProviders>
            <AppRoutes />
          </AppProviders>
        </QueryClientProvider>
      </BrowserRouter>
    </StrictMode>,
  );
}

export function startApp(): void {
  normaliseEntryPath(window.location, window.history);
  runStartup({
    initErrorReporting: () => void initErrorReporting(),
    applyStoredTheme,
    installDesktopGuards,
    installRejectionFilter: () => void installRejectionFilter(),
    render: () => renderApp(document.getElementById("root")!),
  });
}
