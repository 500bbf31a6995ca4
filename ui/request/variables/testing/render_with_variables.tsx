// Renders a piece of the request editor inside the real providers, with the member's
// workspace list already in the cache so a workspace is active.
import type { ReactNode } from "react";
import { HeroUIProvider } from "@heroui/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { ThemeProvider } from "../../../shell/ThemeProvider";
import { workspacesQueryKey } from "../../../service/query_keys";
import type { EnvironmentVariable, Id } from "../../../service/records";
import { VariablesProvider } from "../VariablesProvider";

export const WORKSPACE_ID = 7;

export function testQueryClient(): QueryClient {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  client.setQueryData(workspacesQueryKey, {
    workspaces: [{ id: WORKSPACE_ID, slug: "w", name: "W", created_at: "" }],
    invited_workspaces: [],
  });
  return client;
}

type Options = {
  environments?: EnvironmentVariable[];
  allEnvironments?: EnvironmentVariable[];
  projectId?: Id | null;
  client?: QueryClient;
};

export function Providers({ children, client }: { children: ReactNode; client: QueryClient }) {
  return (
    <QueryClientProvider client={client}>
      <ThemeProvider>
        <HeroUIProvider>
          <MemoryRouter initialEntries={[`/?workspace=${WORKSPACE_ID}`]}>{children}</MemoryRouter>
        </HeroUIProvider>
      </ThemeProvider>
    </QueryClientProvider>
  );
}

export function renderWithVariables(ui: ReactNode, options: Options = {}) {
  const client = options.client ?? testQueryClient();
  const wrap = (node: ReactNode) => (
    <Providers client={client}>
      <VariablesProvider
        environments={options.environments ?? []}
        allEnvironments={options.allEnvironments}
        projectId={options.projectId ?? 3}
      >
        {node}
      </VariablesProvider>
    </Providers>
  );
  const result = render(wrap(ui));
  return { ...result, client, rerender: (node: ReactNode) => result.rerender(wrap(node)) };
}
