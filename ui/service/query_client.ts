import { QueryClient } from "@tanstack/react-query";

/** The one server-state cache of the front end; emptied whenever a session ends. */
export const queryClient = new QueryClient({
  defaultOptions: {
    queries: { retry: 1, refetchOnWindowFocus: false },
  },
});
