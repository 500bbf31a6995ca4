import { HeroUIProvider } from "@heroui/react";
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { AppContextMenuProvider } from "../../shell/context_menu/AppContextMenuProvider";
import { TabsStore } from "../tabs/tabs_store";
import { newEditorRequest } from "../../request/editor_request";
import { TabStrip, type TabStripProps } from "./TabStrip";

function open(id: string, over: Record<string, unknown> = {}) {
  TabsStore.getState().addTab({ id, title: id, request: newEditorRequest(id), requestId: 1, projectId: 1, ...over });
}

function renderStrip(over: Partial<TabStripProps> = {}) {
  const p: TabStripProps = { onSelectTab: vi.fn(), onCloseTab: vi.fn(), projectId: 1, ...over };
  render(
    <HeroUIProvider>
      <AppContextMenuProvider>
        <TabStrip {...p} />
      </AppContextMenuProvider>
    </HeroUIProvider>,
  );
  return p;
}

const tab = (name: string) => screen.getByRole("tab", { name: new RegExp(name) });

beforeEach(() => act(() => TabsStore.getState().reset()));

describe("TabStrip", () => {
  it("is absent without tabs, and shows only the Environments tab with the manager open", () => {
    const { container } = render(
      <AppContextMenuProvider>
        <TabStrip onSelectTab={vi.fn()} onCloseTab={vi.fn()} projectId={1} />
      </AppContextMenuProvider>,
    );
    expect(container.textContent).toBe("");
    renderStrip({ extraTab: { id: "env-manager-tab", title: "Environments", isActive: true, onSelect: vi.fn(), onClose: vi.fn() } });
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual(["Environments"]);
  });

  it("draws no store tab active while the Environments tab is", () => {
    act(() => {
      open("a");
      TabsStore.getState().setActiveTab("a");
    });
    renderStrip({ extraTab: { id: "env-manager-tab", title: "Environments", isActive: true, onSelect: vi.fn(), onClose: vi.fn() } });
    expect(tab("a").getAttribute("aria-selected")).toBe("false");
  });

  it("shows the draft badge and the dirty dot as each kind of tab has them", () => {
    act(() => {
      open("draft", { requestId: undefined, isDirty: true });
      open("ex", { exampleId: 9, isDirty: true });
      open("other project", { projectId: 2 });
    });
    renderStrip();
    expect(within(tab("draft")).getByTitle("Unsaved draft")).toBeTruthy();
    expect(within(tab("draft")).queryByTitle("Unsaved changes")).toBeNull();
    expect(within(tab("ex")).getByTitle("Example")).toBeTruthy();
    expect(within(tab("ex")).getByTitle("Unsaved changes")).toBeTruthy();
    expect(screen.queryByRole("tab", { name: /other project/ })).toBeNull();
  });

  it("selects on click, closes on the close button or a middle click without selecting", async () => {
    act(() => {
      open("a");
      open("b");
      TabsStore.getState().setActiveTab("a");
    });
    const p = renderStrip();
    fireEvent(tab("b"), new MouseEvent("auxclick", { bubbles: true, button: 1 }));
    expect(p.onCloseTab).toHaveBeenCalledWith(expect.objectContaining({ id: "b" }));
    expect(p.onSelectTab).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole("button", { name: "Close b" }));
    expect(p.onSelectTab).not.toHaveBeenCalled();
    await userEvent.click(tab("b"));
    expect(TabsStore.getState().activeTabId).toBe("b");
    expect(p.onSelectTab).toHaveBeenCalledWith(expect.objectContaining({ id: "b" }));
  });

  it("closes the others from the active tab's menu, and offers no menu on an inactive tab", async () => {
    act(() => {
      ["a", "b", "c"].forEach((id) => open(id));
      TabsStore.getState().setActiveTab("c");
    });
    const p = renderStrip();
    fireEvent.contextMenu(tab("a"));
    expect(screen.queryByRole("menu")).toBeNull();
    fireEvent.contextMenu(tab("c"));
    expect(screen.queryByRole("menuitem", { name: /Next tab/ })).toBeNull();
    await userEvent.click(screen.getByRole("menuitem", { name: /Close others/ }));
    expect(vi.mocked(p.onCloseTab).mock.calls.map(([t]) => t.id)).toEqual(["a", "b"]);
  });

  it("reorders by drag and ignores a drop on itself", () => {
    act(() => ["a", "b", "c"].forEach((id) => open(id)));
    renderStrip();
    const data = new Map<string, string>();
    const dataTransfer = { setData: (k: string, v: string) => data.set(k, v), getData: (k: string) => data.get(k) ?? "", effectAllowed: "", dropEffect: "" };
    fireEvent.dragStart(tab("a"), { dataTransfer });
    fireEvent.drop(tab("a"), { dataTransfer });
    expect(TabsStore.getState().tabs.map((t) => t.id)).toEqual(["a", "b", "c"]);
    fireEvent.dragStart(tab("a"), { dataTransfer });
    fireEvent.dragOver(tab("c"), { dataTransfer });
    expect(tab("c").getAttribute("data-drop-over")).toBe("true");
    fireEvent.drop(tab("c"), { dataTransfer });
    expect(TabsStore.getState().tabs.map((t) => t.id)).toEqual(["b", "c", "a"]);
  });
});
