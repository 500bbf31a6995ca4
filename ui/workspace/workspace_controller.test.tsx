import { act, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it } from "vitest";
import { newEditorRequest } from "../request/editor_request";
import { TabsStore } from "./tabs/tabs_store";
import { useGuardedNavigate } from "./workspace_controller";
import { workspaceProviders } from "./workspace_controller_testing";

beforeEach(() => TabsStore.getState().reset());

const dirtyTab = () => {
  TabsStore.getState().addTab({ id: "t", title: "t", request: newEditorRequest("t"), requestId: 1 });
  TabsStore.getState().updateTabRequest("t", { body: "edited" });
};

describe("leaving the workspace screen", () => {
  it.each([
    ["Cancel", "/"],
    ["Discard", "/export-docs"],
  ])("with unsaved tabs asks first: %s", async (button, pathname) => {
    const { wrapper, address } = workspaceProviders("/?workspace=3");
    const { result } = renderHook(() => useGuardedNavigate(), { wrapper });
    dirtyTab();
    act(() => result.current("/export-docs?workspace=3"));
    expect(address.pathname).toBe("/");
    await userEvent.click(await screen.findByRole("button", { name: button }));
    await act(async () => await new Promise((r) => setTimeout(r, 10)));
    expect(address.pathname).toBe(pathname);
  });

  it("asks nothing within the screen or without unsaved tabs", async () => {
    const { wrapper, address } = workspaceProviders("/?workspace=3");
    const { result } = renderHook(() => useGuardedNavigate(), { wrapper });
    dirtyTab();
    act(() => result.current("/?workspace=7", { replace: true }));
    expect(address.search).toBe("?workspace=7");
    TabsStore.getState().reset();
    await act(async () => result.current({ pathname: "/export-docs" }));
    expect(address.pathname).toBe("/export-docs");
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
