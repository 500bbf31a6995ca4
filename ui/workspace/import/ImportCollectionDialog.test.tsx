import { HeroUIProvider } from "@heroui/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import { ImportCollectionDialog } from "./ImportCollectionDialog";
import { stubCssEscape, stubResizeObserver } from "../../shell/testing/jsdom_layout";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));

stubResizeObserver();
stubCssEscape();

let calls: SeenCall[] = [];
const onClose = vi.fn();

function renderDialog(workspaceId: number | null = 7) {
  render(
    <QueryClientProvider client={new QueryClient()}>
      <HeroUIProvider>
        <ImportCollectionDialog isOpen workspaceId={workspaceId} workspaceName="Team" onClose={onClose} />
      </HeroUIProvider>
    </QueryClientProvider>,
  );
}

beforeEach(() => {
  clearToasts();
  onClose.mockReset();
});
afterEach(restoreService);

const pasteMode = () => userEvent.click(screen.getByRole("tab", { name: "Paste JSON" }));
const importButton = () => screen.getByRole("button", { name: "Import" });

describe("ImportCollectionDialog", () => {
  it("sends pasted JSON with inherited tokens and closes on success", async () => {
    calls = serve(() => ({ status: 200, data: { status: true, message: "ok", data: { id: 3 } } }));
    renderDialog();
    expect(screen.getByText("Into Team")).toBeTruthy();
    await pasteMode();
    expect((importButton() as HTMLButtonElement).disabled).toBe(true);
    const collection = { auth: { type: "bearer", bearer: [{ key: "token", value: "T" }] }, item: [{ name: "r", request: { url: "u" } }] };
    await userEvent.click(screen.getByLabelText("Collection JSON"));
    await userEvent.paste(JSON.stringify(collection));
    await userEvent.click(importButton());
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    const sent = calls.find((c) => c.url.endsWith("/workspace/7/import"))!.body as typeof collection;
    expect(sent.item[0].request).toEqual({ url: "u", auth: { type: "bearer", bearer: [{ key: "token", value: "T", type: "string" }] } });
    expect(toasts.success).toEqual(["Collection imported"]);
  });

  it("shows a refusal in its box and as a toast, and stays open", async () => {
    serve(() => ({ status: 200, data: { status: false, message: "Bad", errors: { item: ["The collection has no items."] } } }));
    renderDialog();
    await pasteMode();
    await userEvent.click(screen.getByLabelText("Collection JSON"));
    await userEvent.paste('{"info":{}}');
    await userEvent.click(importButton());
    expect((await screen.findByRole("alert")).textContent).toBe("The collection has no items.");
    expect(toasts.error).toEqual(["The collection has no items."]);
    expect(onClose).not.toHaveBeenCalled();
  });

  it("loads a picked file with its size and reports a list as no object", async () => {
    renderDialog();
    const input = screen.getByLabelText("Collection file") as HTMLInputElement;
    await userEvent.upload(input, new File(["x".repeat(2046) + "[]"], "c.json", { type: "application/json" }));
    expect(await screen.findByText("2.0 KB")).toBeTruthy();
    expect(screen.getByText("File ready to import")).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toMatch(/JSON|Unexpected/);

    await userEvent.upload(input, new File(["[1]"], "list.json", { type: "application/json" }));
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe("Collection must be a JSON object."));
  });

  it("refuses a file that is not .json and an import without a workspace", async () => {
    renderDialog(null);
    const input = screen.getByLabelText("Collection file") as HTMLInputElement;
    await userEvent.upload(input, new File(["{}"], "notes.txt"), { applyAccept: false });
    expect(toasts.error).toEqual(["Please choose a .json file."]);
    expect((importButton() as HTMLButtonElement).disabled).toBe(true);
  });
});
