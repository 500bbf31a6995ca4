// Providers for the workspace hook tests: a fresh cache, a memory router whose address
// the test can read, the theme, HeroUI and the unsaved-tabs question.
import { HeroUIProvider } from "@heroui/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { MemoryRouter, useLocation, useNavigationType } from "react-router";
import { stubMatchMedia } from "../shell/dialogs/toast_testing";
import { ThemeProvider } from "../shell/ThemeProvider";
import { UnsavedTabsPrompt } from "./tabs/UnsavedTabsPrompt";

export type Address = { pathname: string; search: string; navigationType: string };

export function workspaceProviders(initialEntry: string, client = new QueryClient({ defaultOptions: { queries: { retry: false } } })) {
  stubMatchMedia();
  const address: Address = { pathname: "", search: "", navigationType: "" };
  function Probe() {
    const location = useLocation();
    address.pathname = location.pathname;
    address.search = location.search;
    address.navigationType = useNavigationType();
    return null;
  }
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[initialEntry]}>
        <ThemeProvider>
          <HeroUIProvider>
            <Probe />
            {children}
            <UnsavedTabsPrompt />
          </HeroUIProvider>
        </ThemeProvider>
      </MemoryRouter>
    </QueryClientProvider>
  );
  return { wrapper, address, client };
}
