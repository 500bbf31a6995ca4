import { HeroUIProvider } from "@heroui/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { restoreService, serve } from "../../service/testing/fake_service";
import { deleteCredential, reloadCredentialCopy, writeCredential } from "../../shell/credential_store";
import { DocsWizardPage } from "./DocsWizardPage";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));

const downloads = vi.hoisted(() => ({ saved: [] as { name: string; html: string }[], fail: false }));
vi.mock("./save_html_file", () => ({
  saveHtmlFile: async (name: string, html: string) => {
    if (downloads.fail) throw new Error("disk full");
    downloads.saved.push({ name, html });
    return { status: "saved", path: name };
  },
}));

const request = (id: number, name: string, extra: Record<string, unknown> = {}) => ({ id, name, method: "get", url: `/r${id}`, order: id, examples: [], ...extra });

const workspace = {
  id: 7,
  name: "Team",
  slug: "team",
  projects: [
    {
      id: 1,
      name: "Pet Store",
      color: "#10b981",
      environments: [{ id: 1, name: "host", value: "https://secret-host.test" }],
      folders: [
        { id: 11, name: "Pets", requests: [request(101, "List pets", { auth_type: "bearer_token" })], children: [] },
        { id: 12, name: "Orders", requests: [request(102, "A"), request(103, "B"), request(104, "C"), request(105, "D")], children: [] },
      ],
    },
    { id: 2, name: "Empty", color: "", environments: [], folders: [] },
  ],
};

function answer(tree: unknown = workspace) {
  serve((call) => {
    if (call.url.endsWith("/workspaces")) return { status: 200, data: { status: true, data: { workspaces: [{ id: 7, name: "Team", slug: "team" }], invited_workspaces: [] } } };
    if (call.url.endsWith("/workspaces/7")) return { status: 200, data: { status: true, data: tree } };
    return { status: 404, data: { status: false, message: "no" } };
  });
}

function renderWizard() {
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <HeroUIProvider>
        <MemoryRouter initialEntries={["/", "/export-docs?workspace=7"]} initialIndex={1}>
          <Routes>
            <Route path="/export-docs" element={<DocsWizardPage />} />
            <Route path="/" element={<p>workspace screen</p>} />
          </Routes>
        </MemoryRouter>
      </HeroUIProvider>
    </QueryClientProvider>,
  );
}

const user = () => userEvent.setup();
const next = () => screen.getByRole("button", { name: /^Next/ });

beforeEach(async () => {
  clearToasts();
  downloads.saved.length = 0;
  downloads.fail = false;
  await writeCredential("memberSession", JSON.stringify({ member_token: "t" }));
  reloadCredentialCopy();
});

afterEach(async () => {
  restoreService();
  await deleteCredential("memberSession");
});

async function toPreview(u: ReturnType<typeof user>) {
  await u.click(await screen.findByRole("button", { name: /Pet Store/ }));
  await u.click(next());
  await u.click(next());
  await screen.findByRole("heading", { name: "Preview & Export" });
}

describe("DocsWizardPage", () => {
  it("lists the projects with their counts, and Next waits for a selection", async () => {
    answer();
    renderWizard();
    const pet = await screen.findByRole("button", { name: /Pet Store/ });
    expect(pet.textContent).toContain("2 folders");
    expect(pet.textContent).toContain("5 endpoints");
    expect(screen.getByRole("button", { name: /Empty/ }).textContent).toContain("0 folders");
    expect(next()).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "Previous" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "Customize" })).toHaveProperty("disabled", true);
    await user().click(pet);
    expect(pet.getAttribute("aria-pressed")).toBe("true");
    expect(next()).toHaveProperty("disabled", false);
  });

  it("says so when the workspace has no projects", async () => {
    answer({ ...workspace, projects: [] });
    renderWizard();
    expect(await screen.findByText("No projects found")).toBeTruthy();
    expect(next()).toHaveProperty("disabled", true);
  });

  it("fills name and letter from the selection and keeps the rest of the customisation", async () => {
    answer();
    renderWizard();
    const u = user();
    await u.click(await screen.findByRole("button", { name: /Pet Store/ }));
    await u.click(next());
    const name = screen.getByLabelText("Project Name");
    expect((name as HTMLInputElement).value).toBe("Pet Store");
    expect((screen.getByLabelText("Logo letter") as HTMLInputElement).value).toBe("P");
    await u.clear(screen.getByLabelText("Tagline"));
    await u.type(screen.getByLabelText("Tagline"), "v2");
    await u.click(screen.getByRole("button", { name: "Accent #3b82f6" }));
    await u.clear(name);
    await u.type(name, "   ");
    expect(next()).toHaveProperty("disabled", true);
    await u.click(screen.getByRole("button", { name: "Select Project" }));
    await u.click(screen.getByRole("button", { name: /Empty/ }));
    await u.click(next());
    expect((screen.getByLabelText("Project Name") as HTMLInputElement).value).toBe("Empty");
    expect((screen.getByLabelText("Logo letter") as HTMLInputElement).value).toBe("E");
    expect((screen.getByLabelText("Tagline") as HTMLInputElement).value).toBe("v2");
    expect(screen.getByRole("button", { name: "Accent #3b82f6" }).getAttribute("aria-pressed")).toBe("true");
  });

  it("limits the logo letter to three characters", async () => {
    answer();
    renderWizard();
    const u = user();
    await u.click(await screen.findByRole("button", { name: /Pet Store/ }));
    await u.click(next());
    const letter = screen.getByLabelText("Logo letter");
    await u.clear(letter);
    await u.type(letter, "abcdef");
    expect((letter as HTMLInputElement).value).toBe("abc");
  });

  it("takes an image file as the logo, ignores other files, and carries the logo into the page", async () => {
    answer();
    renderWizard();
    const u = userEvent.setup({ applyAccept: false });
    await u.click(await screen.findByRole("button", { name: /Pet Store/ }));
    await u.click(next());
    const chooser = screen.getByTestId("docs-logo-input");
    await u.upload(chooser, new File(["plain"], "notes.txt", { type: "text/plain" }));
    expect(screen.getByRole("button", { name: "Upload logo" })).toBeTruthy();
    await u.upload(chooser, new File([new Uint8Array([137, 80, 78, 71])], "logo.png", { type: "image/png" }));
    const preview = (await screen.findByRole("img", { name: "Logo preview" })) as HTMLImageElement;
    expect(preview.src).toBe("data:image/png;base64,iVBORw==");
    expect(screen.getByText("Image will be embedded as base64 in the exported file.")).toBeTruthy();
    expect(screen.queryByLabelText("Logo letter")).toBeNull();
    await u.click(next());
    await u.click(screen.getByRole("button", { name: "Generate Document" }));
    await screen.findByRole("heading", { name: "Document Fully Generated" });
    expect(downloads.saved[0].html).toContain('<img src="data:image/png;base64,iVBORw==" alt="Logo"');
    await u.click(screen.getByRole("button", { name: /Export Another/ }));
    await u.click(screen.getByRole("button", { name: /Pet Store/ }));
    await u.click(next());
    await u.click(screen.getByRole("button", { name: "Remove logo" }));
    expect(screen.getByRole("button", { name: "Upload logo" })).toBeTruthy();
    expect((screen.getByLabelText("Logo letter") as HTMLInputElement).value).toBe("P");
  });

  it("previews the figures and the first three requests in collection order, and warns that variable values go into the page", async () => {
    answer();
    renderWizard();
    const u = user();
    await toPreview(u);
    const preview = screen.getByRole("region", { name: "Live Preview" });
    expect(within(preview).getByText("pet-store.html")).toBeTruthy();
    expect(within(preview).getAllByRole("listitem").map((li) => li.textContent)).toEqual(["GET/r101List pets", "GET/r102A", "GET/r103B"]);
    expect(screen.getByRole("note").textContent).toContain("will be written into the page");
    await u.click(screen.getByRole("button", { name: "Customize" }));
    await u.click(screen.getByRole("switch", { name: "Environment Variables" }));
    await u.click(next());
    expect(screen.queryByRole("note")).toBeNull();
  });

  it("generates, saves under the project's file name and shows the result; Export Another starts over", async () => {
    answer();
    renderWizard();
    const u = user();
    await u.click(await screen.findByRole("button", { name: /Pet Store/ }));
    await u.click(next());
    const name = screen.getByLabelText("Project Name");
    await u.clear(name);
    await u.type(name, " My  Pet Shop ");
    await u.click(next());
    await u.click(screen.getByRole("button", { name: "Generate Document" }));
    expect(await screen.findByRole("heading", { name: "Document Fully Generated" })).toBeTruthy();
    expect(downloads.saved.map((d) => d.name)).toEqual(["-my-pet-shop--docs.html"]);
    expect(downloads.saved[0].html).toContain("<!DOCTYPE html>");
    expect(screen.getByText("Downloaded as")).toBeTruthy();
    expect(screen.getByText("-my-pet-shop--docs.html")).toBeTruthy();
    expect(toasts.success).toEqual(["Document generated successfully!"]);
    await u.click(screen.getByRole("button", { name: /Export Another/ }));
    expect(screen.getByRole("heading", { name: "Choose a Project" })).toBeTruthy();
    expect(screen.getByRole("button", { name: /Pet Store/ }).getAttribute("aria-pressed")).toBe("false");
  });

  it("reports a failed save and stays on the preview", async () => {
    answer();
    downloads.fail = true;
    renderWizard();
    const u = user();
    await toPreview(u);
    await u.click(screen.getByRole("button", { name: "Generate Document" }));
    await waitFor(() => expect(toasts.error).toEqual(["Failed to export document"]));
    expect(screen.getByRole("heading", { name: "Preview & Export" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Generate Document" })).toHaveProperty("disabled", false);
  });

  it("goes back in the history from the top bar", async () => {
    answer();
    renderWizard();
    await user().click(await screen.findByRole("button", { name: "Back" }));
    expect(await screen.findByText("workspace screen")).toBeTruthy();
  });
});
