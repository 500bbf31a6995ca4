import { afterEach, describe, expect, it } from "vitest";
import { render, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { SyncRequestLogUser, requestLogUser } from "./sync_request_log_user";
import { memberProfileQueryKey } from "../../service/query_keys";
import { reloadCredentialCopy } from "../../shell/credential_store";

afterEach(() => {
  delete window.__KOBU_IPC__;
  sessionStorage.clear();
  reloadCredentialCopy();
});

describe("request-log user", () => {
  it.each([
    [undefined, null, null],
    [{ name: " Sam ", mobile: "0912", email: "s@x.test" }, "0912", "Sam"],
    [{ mobile: "0912" }, "0912", "0912"],
    [{ email: "s@x.test" }, "s@x.test", "s@x.test"],
    [{ name: "   " }, null, "Member"],
  ])("profile %o gives id %o and label %o", (profile, userId, userLabel) => {
    expect(requestLogUser(profile)).toEqual({ userId, userLabel });
  });

  it("tells the back end inside the desktop shell when the profile arrives", async () => {
    const calls: [string, unknown][] = [];
    window.__KOBU_IPC__ = {
      invoke: async (cmd: string, args?: Record<string, unknown>) => void calls.push([cmd, args]),
      channel: () => ({ id: 0, ref: "", onmessage: null }),
      listen: () => () => {},
    };
    const client = new QueryClient();
    render(
      <QueryClientProvider client={client}>
        <SyncRequestLogUser />
      </QueryClientProvider>,
    );
    await waitFor(() => expect(calls).toHaveLength(1));
    client.setQueryData(memberProfileQueryKey, { name: "Sam", mobile: "0912" });
    await waitFor(() =>
      expect(calls).toEqual([
        ["set_request_log_user_cmd", { userId: null, userLabel: null }],
        ["set_request_log_user_cmd", { userId: "0912", userLabel: "Sam" }],
      ]),
    );
    // An ended session drops the cached profile: later entries carry no user.
    client.clear();
    await waitFor(() => expect(calls.at(-1)).toEqual(["set_request_log_user_cmd", { userId: null, userLabel: null }]));
    expect(calls).toHaveLength(3);
  });

  it("calls nothing outside the desktop shell", async () => {
    const client = new QueryClient();
    client.setQueryData(memberProfileQueryKey, { name: "Sam", mobile: "0912" });
    const { rerender } = render(
      <QueryClientProvider client={client}>
        <SyncRequestLogUser />
      </QueryClientProvider>,
    );
    const calls: string[] = [];
    // A bridge that appears later must not see a call made from the first render.
    window.__KOBU_IPC__ = {
      invoke: async (cmd: string) => void calls.push(cmd),
      channel: () => ({ id: 0, ref: "", onmessage: null }),
      listen: () => () => {},
    };
    rerender(
      <QueryClientProvider client={client}>
        <SyncRequestLogUser />
      </QueryClientProvider>,
    );
    await new Promise((r) => setTimeout(r, 50));
    expect(calls).toEqual([]);
  });
});
