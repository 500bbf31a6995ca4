import { HeroUIProvider } from "@heroui/react";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { Folder, Project, Workspace } from "../../service/records";
import { FolderOverview } from "./FolderOverview";
import { ProjectOverview } from "./ProjectOverview";
import { WorkspaceOverview } from "./WorkspaceOverview";

let next = 100;
const folder = (name: string, requests: number, children: Folder[] = []): Folder => ({
  id: next++,
  name,
  children,
  requests: Array.from({ length: requests }, (_, i) => ({ id: next++, name: `${name} ${i}`, method: i ? "post" : "", order: i, url: `/u/${i}`, examples: [] })),
});
const project = (name: string, folders: Folder[]): Project => ({ id: next++, name, color: "", environments: [], folders });
const workspace = (projects: Project[]): Workspace => ({ id: 1, slug: "w", name: "Team", environments: [], projects });
const wrap = (ui: React.ReactNode) => render(<HeroUIProvider>{ui}</HeroUIProvider>);

describe("WorkspaceOverview", () => {
  const handlers = () => ({ onAddProject: vi.fn(), onOpenEnvironments: vi.fn(), onOpenRequest: vi.fn(), onOpenFolder: vi.fn() });

  it("lists the first 25 of 30 requests, six folder chips and the rest as a count", async () => {
    const folders = [folder("Big", 30), ...Array.from({ length: 7 }, (_, i) => folder(`F${i}`, 0))];
    const h = handlers();
    wrap(<WorkspaceOverview workspace={workspace([project("Shop", folders)])} {...h} />);
    const list = screen.getByRole("region", { name: "Requests" });
    expect(within(list).getByText("30")).toBeTruthy();
    expect(within(list).getAllByRole("button")).toHaveLength(25);
    expect(within(list).getAllByText("GET")).toHaveLength(1);
    expect(within(list).getAllByText("Shop / Big")).toHaveLength(25);
    const projects = screen.getByRole("region", { name: "Projects" });
    expect(within(projects).getByText("+2 more")).toBeTruthy();
    await userEvent.click(within(projects).getByRole("button", { name: "F0" }));
    expect(h.onOpenFolder).toHaveBeenCalledWith(folders[1].id);
    await userEvent.click(within(list).getByRole("button", { name: /Big 3/ }));
    expect(h.onOpenRequest).toHaveBeenCalledWith({ requestId: folders[0].requests[3].id, folderId: folders[0].id });
  });

  it("invites a first project in an empty workspace and renders nothing without one", async () => {
    const h = handlers();
    const { unmount } = wrap(<WorkspaceOverview workspace={workspace([])} {...h} />);
    expect(screen.getByText("Your workspace is empty")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Create your first project" }));
    expect(h.onAddProject).toHaveBeenCalled();
    unmount();
    const { container } = wrap(<WorkspaceOverview workspace={null} {...h} />);
    expect(container.textContent).toBe("");
  });
});

describe("ProjectOverview and FolderOverview", () => {
  it("shows each folder's counts and opens it", async () => {
    const f = folder("Users", 1, [folder("Admin", 0)]);
    const onSelectFolder = vi.fn();
    wrap(<ProjectOverview project={project("Shop", [f])} onAddFolder={vi.fn()} onSelectFolder={onSelectFolder} />);
    expect(screen.getByText("1 folder")).toBeTruthy();
    expect(screen.getByText("1 request · 1 sub-folder")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: /Users/ }));
    expect(onSelectFolder).toHaveBeenCalledWith(f.id);
  });

  it("lists a folder's own requests with method and URL", async () => {
    const f = folder("Users", 2);
    const onOpenRequest = vi.fn();
    wrap(<FolderOverview folder={f} onAddRequest={vi.fn()} onAddSubFolder={vi.fn()} onOpenRequest={onOpenRequest} />);
    expect(screen.getByText("2 requests · 0 sub-folders")).toBeTruthy();
    expect(screen.getByText("POST")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: /Users 1/ }));
    expect(onOpenRequest).toHaveBeenCalledWith(f.requests[1].id);
  });
});
