import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, render } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { InvitationsRefresher } from "./InvitationsRefresher";
import { reloadCredentialCopy } from "./credential_store";
import { saveSessionToken } from "../service/session";
import { myInvitationsQueryKey } from "../service/query_keys";

beforeEach(() => {
  sessionStorage.clear();
  reloadCredentialCopy();
});
afterEach(() => vi.useRealTimers());

function mount() {
  const client = new QueryClient();
  const refetch = vi.spyOn(client, "refetchQueries").mockResolvedValue();
  render(
    <QueryClientProvider client={client}>
      <InvitationsRefresher />
    </QueryClientProvider>,
  );
  return refetch;
}

describe("InvitationsRefresher", () => {
  it("refreshes received invitations at once and every 5 minutes when a session is stored at start", async () => {
    await saveSessionToken("tok");
    vi.useFakeTimers();
    const refetch = mount();
    expect(refetch).toHaveBeenCalledTimes(1);
    expect(refetch).toHaveBeenCalledWith({ queryKey: myInvitationsQueryKey });
    act(() => vi.advanceTimersByTime(299_999));
    expect(refetch).toHaveBeenCalledTimes(1);
    act(() => vi.advanceTimersByTime(1));
    expect(refetch).toHaveBeenCalledTimes(2);
  });

  it("never refreshes when started without a session, even after a later sign-in", async () => {
    vi.useFakeTimers();
    const refetch = mount();
    await act(async () => void (await saveSessionToken("tok")));
    act(() => vi.advanceTimersByTime(600_000));
    expect(refetch).not.toHaveBeenCalled();
  });
});
