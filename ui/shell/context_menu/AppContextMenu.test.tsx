import { act, fireEvent, render, renderHook, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { RequestTab } from "../../workspace/tabs/tabs_store";
import { AppContextMenuProvider } from "./AppContextMenuProvider";
import { AppContextMenuTrigger } from "./AppContextMenuTrigger";
import type { ContextMenuItem } from "./context_menu_rules";
import { TabContextMenu } from "./TabContextMenu";
import { useAppContextMenu } from "./useAppContextMenu";

const rowItems: ContextMenuItem[] = [
  { key: "rename", label: "Rename", shortcut: "F2" },
  { key: "duplicate", label: "Duplicate", shortcut: "Ctrl+D", disabled: true },
  { key: "delete", label: "Delete", shortcut: "Del", danger: true },
];

function Tree({ onRow = vi.fn(), onFolder = vi.fn() }: { onRow?: (k: string) => void; onFolder?: (k: string) => void }) {
  return (
    <AppContextMenuProvider>
      <div role="tree" aria-label="Collection" style={{ overflow: "auto" }}>
        <AppContextMenuTrigger items={[{ key: "new", label: "New request" }]} onAction={onFolder}>
          <div role="treeitem" aria-selected={false}>
            Folder
            <AppContextMenuTrigger items={rowItems} onAction={onRow}>
              <div role="treeitem" aria-selected={false}>
                Orders
              </div>
            </AppContextMenuTrigger>
          </div>
        </AppContextMenuTrigger>
        <input aria-label="Search" />
      </div>
    </AppContextMenuProvider>
  );
}

const menu = () => screen.queryByRole("menu", { name: "Context menu" });
const rightClick = (el: Element, at = { clientX: 40, clientY: 60 }) =>
  fireEvent.contextMenu(el, { bubbles: true, cancelable: true, ...at });

describe("the application's context menu", () => {
  it("opens the innermost trigger's entries at the pointer and reports the chosen key", async () => {
    const onRow = vi.fn();
    const onFolder = vi.fn();
    const user = userEvent.setup();
    render(<Tree onRow={onRow} onFolder={onFolder} />);
    const notCancelled = rightClick(screen.getByText("Orders"));
    expect(notCancelled).toBe(false);
    const open = menu()!;
    expect(open.style.left).toBe("40px");
    expect(open.style.top).toBe("60px");
    expect(within(open).getAllByRole("menuitem").map((i) => i.textContent)).toEqual([
      "RenameF2",
      "DuplicateCtrlD",
      "DeleteDel",
    ]);
    expect(open.parentElement).toBe(document.body);
    await user.click(within(open).getByRole("menuitem", { name: /Delete/ }));
    expect(onRow).toHaveBeenCalledWith("delete");
    expect(onFolder).not.toHaveBeenCalled();
    expect(menu()).toBeNull();
  });

  it("a disabled entry cannot be chosen", async () => {
    const onRow = vi.fn();
    const user = userEvent.setup();
    render(<Tree onRow={onRow} />);
    rightClick(screen.getByText("Orders"));
    await user.click(screen.getByRole("menuitem", { name: /Duplicate/ }));
    expect(onRow).not.toHaveBeenCalled();
    expect(menu()).not.toBeNull();
  });

  it("leaves text fields their native menu", () => {
    render(<Tree />);
    expect(rightClick(screen.getByRole("textbox", { name: "Search" }))).toBe(true);
    expect(menu()).toBeNull();
  });

  it.each([
    ["F2 chooses Rename", { key: "F2" }, "rename"],
    ["Delete chooses Delete", { key: "Delete" }, "delete"],
    ["a disabled entry's shortcut does nothing", { key: "d", ctrlKey: true }, null],
    ["a held-down F2 does nothing", { key: "F2", repeat: true }, null],
  ])("while open, %s", (_case, init, chosen) => {
    const onRow = vi.fn();
    render(<Tree onRow={onRow} />);
    rightClick(screen.getByText("Orders"));
    const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
    act(() => void document.body.dispatchEvent(event));
    if (chosen) {
      expect(onRow).toHaveBeenCalledWith(chosen);
      expect(event.defaultPrevented).toBe(true);
      expect(menu()).toBeNull();
    } else {
      expect(onRow).not.toHaveBeenCalled();
      expect(menu()).not.toBeNull();
    }
  });

  it("a shortcut typed into a text field is the field's", () => {
    const onRow = vi.fn();
    render(<Tree onRow={onRow} />);
    rightClick(screen.getByText("Orders"));
    fireEvent.keyDown(screen.getByRole("textbox", { name: "Search" }), { key: "F2" });
    expect(onRow).not.toHaveBeenCalled();
  });

  it.each([
    ["Escape", () => fireEvent.keyDown(window, { key: "Escape" })],
    ["a pointer press outside", () => fireEvent.pointerDown(screen.getByRole("tree"))],
    ["a scroll anywhere", () => fireEvent.scroll(screen.getByRole("tree"))],
    ["a window resize", () => fireEvent(window, new Event("resize"))],
  ])("closes on %s", (_case, act) => {
    render(<Tree />);
    rightClick(screen.getByText("Orders"));
    expect(menu()).not.toBeNull();
    act();
    expect(menu()).toBeNull();
  });

  it("stays open on a pointer press inside it, and shows no native menu on itself", () => {
    render(<Tree />);
    rightClick(screen.getByText("Orders"));
    fireEvent.pointerDown(screen.getByRole("menuitem", { name: /Rename/ }));
    expect(menu()).not.toBeNull();
    expect(rightClick(menu()!)).toBe(false);
  });

  it("openAt with no entries leaves an open menu as it is; a new openAt replaces it", () => {
    const { result } = renderHook(() => useAppContextMenu(), { wrapper: AppContextMenuProvider });
    act(() => result.current.openAt(10, 20, rowItems, () => {}));
    act(() => result.current.openAt(30, 40, [], () => {}));
    expect(menu()!.style.left).toBe("10px");
    act(() => result.current.openAt(30, 40, [{ key: "x", label: "Other" }], () => {}));
    expect(screen.getAllByRole("menuitem").map((i) => i.textContent)).toEqual(["Other"]);
    act(() => result.current.close());
    expect(menu()).toBeNull();
  });

  it("useAppContextMenu outside the provider says so", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(() => useAppContextMenu())).toThrow(
      "useAppContextMenu must be used within AppContextMenuProvider",
    );
    vi.restoreAllMocks();
  });
});

const tab = (id: string) => ({ id, title: id, isDirty: false, sourceExamples: [] }) as unknown as RequestTab;

describe("TabContextMenu", () => {
  function strip(tabs: RequestTab[], activeId: string, onAction = vi.fn()) {
    render(
      <AppContextMenuProvider>
        {tabs.map((t) => (
          <TabContextMenu key={t.id} tab={t} visibleTabs={tabs} isActive={t.id === activeId} onAction={onAction}>
            <div role="tab" aria-selected={t.id === activeId}>
              {t.title}
            </div>
          </TabContextMenu>
        ))}
      </AppContextMenuProvider>,
    );
    return onAction;
  }
  const entries = () => screen.getAllByRole("menuitem").map((i) => i.textContent);

  it.each([
    ["a single tab", ["a"], "a", ["Close"]],
    ["the last of three", ["a", "b", "c"], "c", ["Close", "Close others", "Close all"]],
    ["the first of three", ["a", "b", "c"], "a", ["Close", "Close others", "Close all", "Next tab"]],
  ])("on %s offers %j", (_case, ids, active, expected) => {
    strip(ids.map(tab), active);
    rightClick(screen.getByRole("tab", { name: active }));
    expect(entries()).toEqual(expected);
  });

  it("passes the chosen key on with the tab", async () => {
    const tabs = ["a", "b"].map(tab);
    const onAction = strip(tabs, "b");
    rightClick(screen.getByRole("tab", { name: "b" }));
    await userEvent.setup().click(screen.getByRole("menuitem", { name: "Close others" }));
    expect(onAction).toHaveBeenCalledWith("close-others", tabs[1]);
  });

  it("an inactive tab shows neither a native nor an application menu", () => {
    strip(["a", "b"].map(tab), "b");
    expect(rightClick(screen.getByRole("tab", { name: "a" }))).toBe(false);
    expect(menu()).toBeNull();
  });
});
