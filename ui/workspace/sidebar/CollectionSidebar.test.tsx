import { HeroUIProvider } from "@heroui/react";
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { AppContextMenuProvider } from "../../shell/context_menu/AppContextMenuProvider";
import type { Workspace } from "../../service/records";
import { CollectionSidebar, type CollectionSidebarProps } from "./CollectionSidebar";
import { requestTreeRename } from "./tree_rename_event";
import { sidebarFixture } from "./sidebar_fixture";

function props(over: Partial<CollectionSidebarProps> = {}): CollectionSidebarProps {
  return {
    workspace: sidebarFixture(),
    isLoading: false,
    isError: false,
    selection: null,
    expanded: { "project:10": true, "folder:100": true },
    canPaste: false,
    canReorder: true,
    onAddProject: vi.fn(),
    onSelectProject: vi.fn(),
    onSelectFolder: vi.fn(),
    onSelectRequest: vi.fn(),
    onOpenExample: vi.fn(),
    onToggle: vi.fn(),
    onRenameProject: vi.fn(),
    onRenameFolder: vi.fn(),
    onRenameRequest: vi.fn(),
    onRenameExample: vi.fn(),
    onMoveTreeItem: vi.fn(),
    onReorderRequests: vi.fn(),
    onTreeAction: vi.fn(),
    onCopySelection: vi.fn(() => false),
    onPasteSelection: vi.fn(() => false),
    onQueueDelete: vi.fn(),
    ...over,
  };
}

function renderSidebar(p: CollectionSidebarProps) {
  return render(
    <HeroUIProvider>
      <AppContextMenuProvider>
        <CollectionSidebar {...p} />
      </AppContextMenuProvider>
    </HeroUIProvider>,
  );
}

const rowNames = () => screen.getAllByRole("treeitem").map((r) => r.getAttribute("aria-label") ?? r.textContent);
const search = (text: string) => fireEvent.change(screen.getByLabelText("Search collection"), { target: { value: text } });

describe("CollectionSidebar", () => {
  it("shows the open tree, and a search keeps a folder named after the query as an empty open folder", () => {
    renderSidebar(props({ expanded: {} }));
    expect(rowNames()).toEqual(["User API", "Billing", "Empty project"]);
    search("user");
    expect(rowNames()).toEqual(["User API", "Users", "empty folder", "Billing", "Invoices", "Get invoice"]);
    expect(screen.queryByTitle("Drag to move")).toBeNull();
    search("   ");
    expect(rowNames()).toEqual(["User API", "Billing", "Empty project"]);
  });

  it("reports no matches while searching, and invites a first project otherwise", async () => {
    const empty: Workspace = { ...sidebarFixture(), projects: [] };
    const p = props({ workspace: empty });
    renderSidebar(p);
    expect(screen.getByText("No projects yet.")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Create your first project" }));
    expect(p.onAddProject).toHaveBeenCalled();
    search("x");
    expect(screen.getByText("No matches in this workspace.")).toBeTruthy();
  });

  it.each<[Partial<CollectionSidebarProps>, () => HTMLElement]>([
    [{ isLoading: true }, () => screen.getByLabelText("Loading")],
    [{ isError: true }, () => screen.getByText("Failed to load workspace.")],
    [{ workspace: null }, () => screen.getByText("Create or pick a workspace from the top bar.")],
  ])("body for %j", (over, find) => {
    renderSidebar(props(over));
    expect(find()).toBeTruthy();
    expect(screen.queryByRole("tree")).toBeNull();
  });

  it("selects rows on click, but not from their controls, and opens a collapsed folder", async () => {
    const p = props({ expanded: { "project:10": true } });
    renderSidebar(p);
    await userEvent.click(screen.getByRole("treeitem", { name: "Users" }));
    expect(p.onToggle).toHaveBeenCalledWith("folder:100");
    expect(p.onSelectFolder).toHaveBeenCalledWith(100);
    await userEvent.click(within(screen.getByRole("treeitem", { name: "User API" })).getByRole("button", { name: "More actions" }));
    expect(p.onSelectProject).not.toHaveBeenCalled();
    expect(screen.getByRole("menuitem", { name: /Export project/ })).toBeTruthy();
  });

  it("renames the row named by the rename event and commits only a changed name", async () => {
    const p = props({ expanded: { "project:10": true, "folder:100": true, "req:1000": true } });
    renderSidebar(p);
    act(() => requestTreeRename("example:5000"));
    const input = screen.getByRole("textbox", { name: "New name" });
    expect(document.activeElement).toBe(input);
    await userEvent.clear(input);
    await userEvent.type(input, "  created  {Enter}");
    expect(p.onRenameExample).toHaveBeenCalledWith(1000, 5000, "created");

    act(() => requestTreeRename("folder:100"));
    const folderInput = screen.getByRole("textbox", { name: "New name" });
    await userEvent.clear(folderInput);
    await userEvent.type(folderInput, " Users {Enter}");
    expect(p.onRenameFolder).not.toHaveBeenCalled();
  });

  it("offers Paste in the header menu only once something was copied", async () => {
    const { unmount } = renderSidebar(props());
    await userEvent.click(screen.getAllByRole("button", { name: "More actions" })[0]);
    expect(screen.queryByRole("menuitem", { name: /Paste/ })).toBeNull();
    unmount();
    renderSidebar(props({ canPaste: true }));
    await userEvent.click(screen.getAllByRole("button", { name: "More actions" })[0]);
    expect(screen.getByRole("menuitem", { name: /Paste/ })).toBeTruthy();
  });

  it("a press released 5 px away is no drag; 6 px onto a sibling reorders", () => {
    const p = props();
    renderSidebar(p);
    const list = screen.getByRole("treeitem", { name: "List" });
    const del = screen.getByRole("treeitem", { name: "Delete account" });
    document.elementsFromPoint = () => [del];
    const handle = within(list).getByTitle("Drag to reorder");
    fireEvent.pointerDown(handle, { button: 0, clientX: 10, clientY: 10 });
    fireEvent.pointerMove(window, { clientX: 13, clientY: 14 });
    fireEvent.pointerUp(window, { clientX: 13, clientY: 14 });
    expect(p.onReorderRequests).not.toHaveBeenCalled();
    expect(p.onSelectRequest).not.toHaveBeenCalled();

    fireEvent.pointerDown(handle, { button: 0, clientX: 10, clientY: 10 });
    fireEvent.pointerMove(window, { clientX: 16, clientY: 10 });
    expect(del.getAttribute("data-drop-over")).toBe("true");
    fireEvent.pointerUp(window, { clientX: 16, clientY: 10 });
    expect(p.onReorderRequests).toHaveBeenCalledWith(100, [1001, 1000]);
    expect(document.body.classList.contains("pm-tree-dnd-active")).toBe(false);
  });
});
