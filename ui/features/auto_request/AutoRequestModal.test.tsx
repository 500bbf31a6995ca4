import { HeroUIProvider } from "@heroui/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { normaliseWorkspace } from "../../service/normalisers";
import { restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import type { PreparedRequest } from "../../request/send_bridge";
import { DISABLED_VARIABLES_KEY } from "../../request/variables/disabled_variables";
import { VariablesProvider } from "../../request/variables/VariablesProvider";
import { autoRequestHistoryKey } from "./auto_request_history";
import { AutoRequestModal } from "./AutoRequestModal";

const toasts = vi.hoisted(() => ({ success: [] as string[] }));
vi.mock("../../shell/toasts", () => ({ success: (t: string) => toasts.success.push(t), error: () => {} }));

// The transport: the statuses below by URL, or a refusal for "down".
const transport = vi.hoisted(() => ({ sent: [] as PreparedRequest[], gate: null as Promise<void> | null }));
vi.mock("../../request/send_bridge", async (original) => ({
  ...(await original<typeof import("../../request/send_bridge")>()),
  sendPreparedRequest: async (r: PreparedRequest) => {
    transport.sent.push(r);
    if (transport.gate) await transport.gate;
    if (r.url.includes("down")) throw "error sending request";
    const status = r.url.includes("missing") ? 404 : 200;
    return { status, statusText: status === 404 ? "Not Found" : "OK", ok: status === 200, timeMs: 21.4, sizeBytes: 2, headers: {}, body: "{}", contentType: "application/json" };
  },
}));

const workspace = normaliseWorkspace({
  id: 7,
  name: "Team",
  projects: [
    {
      id: 1,
      name: "Shop",
      environments: [{ id: 11, name: "token", value: "shop-secret" }],
      folders: [
        {
          id: 10,
          name: "Orders",
          requests: [
            { id: 1, name: "List", method: "GET", url: "http://api.test/list", order: 1, headers: [{ key: "X-Token", value: "{{token}}" }] },
            { id: 2, name: "Gone", method: "POST", url: "http://api.test/missing", order: 2 },
            { id: 3, name: "Down", method: "GET", url: "http://down.test/", order: 3 },
          ],
        },
      ],
    },
    {
      id: 2,
      name: "Billing",
      environments: [{ id: 21, name: "token", value: "billing-secret" }],
      folders: [{ id: 20, name: "Pay", requests: [{ id: 4, name: "Charge", method: "GET", url: "http://pay.test/", order: 1, headers: [{ key: "X-Token", value: "{{token}}" }] }] }],
    },
    { id: 3, name: "Empty", folders: [] },
  ],
});

let calls: SeenCall[] = [];
const onClose = vi.fn();

function ui(isOpen: boolean) {
  return (
    <QueryClientProvider client={client}>
      <HeroUIProvider>
        {/* Shop is the project current on the screen, whichever project the dialog runs. */}
        <VariablesProvider environments={workspace.projects[0].environments ?? []} projectId={1}>
          <AutoRequestModal isOpen={isOpen} workspace={workspace} workspaceId={7} onClose={onClose} />
        </VariablesProvider>
      </HeroUIProvider>
    </QueryClientProvider>
  );
}
let client: QueryClient;

beforeEach(() => {
  localStorage.clear();
  toasts.success.length = 0;
  transport.sent.length = 0;
  transport.gate = null;
  onClose.mockReset();
  client = new QueryClient({ defaultOptions: { mutations: { retry: false } } });
  calls = serve(() => ({ status: 200, data: { status: true, data: { id: 900 } } }));
});
afterEach(restoreService);

const row = (name: string) => within(screen.getByRole("listitem", { name }));
const project = () => screen.getByRole("combobox", { name: "Project" }) as HTMLSelectElement;

describe("AutoRequestModal", () => {
  it("runs the picked project, shows each outcome, saves examples and keeps the results", async () => {
    const view = render(ui(true));
    expect(project().value).toBe("1");
    expect(screen.getByText("0/3 completed")).toBeTruthy();
    expect(row("List").getByText("idle")).toBeTruthy();

    await userEvent.click(screen.getByRole("button", { name: "Run all" }));
    await waitFor(() => expect(toasts.success).toEqual(["Auto request run finished"]));
    expect(row("List").getByText("200")).toBeTruthy();
    expect(row("List").getByText("21 ms")).toBeTruthy();
    expect(row("Gone").getByText("404")).toBeTruthy();
    expect(row("Down").getByText("failed")).toBeTruthy();
    expect(row("Down").getByText("Request failed")).toBeTruthy();
    expect(screen.getByText("3/3 completed")).toBeTruthy();
    expect(screen.getByText("100%")).toBeTruthy();

    const examples = calls.filter((c) => c.method === "POST" && /\/request\/\d+\/examples$/.test(c.url));
    expect(examples.map((c) => [c.url.replace(/.*\/request\//, ""), (c.body as { name: string }).name])).toEqual([
      ["1/examples", "List — 200"],
      ["2/examples", "Gone — 404"],
    ]);

    // Closed and opened again: the stored results of the project are shown.
    view.rerender(ui(false));
    view.rerender(ui(true));
    await waitFor(() => expect(row("Gone").getByText("404")).toBeTruthy());
    // Another project shows its own (empty) history.
    await userEvent.selectOptions(project(), "2");
    expect(row("Charge").getByText("idle")).toBeTruthy();
    await userEvent.selectOptions(project(), "3");
    expect(screen.getByText("No requests in this project.")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Run all" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("sends the picked project's own variables, less those switched off on this device", async () => {
    render(ui(true));
    await userEvent.selectOptions(project(), "2");
    await userEvent.click(screen.getByRole("button", { name: "Run all" }));
    await waitFor(() => expect(toasts.success).toHaveLength(1));
    expect(transport.sent.map((r) => r.headers["x-token"])).toEqual(["billing-secret"]);
    expect(JSON.stringify(transport.sent)).not.toContain("shop-secret");

    localStorage.setItem(DISABLED_VARIABLES_KEY, JSON.stringify({ 7: { 2: [21] } }));
    await userEvent.click(screen.getByRole("button", { name: "Run all" }));
    await waitFor(() => expect(toasts.success).toHaveLength(2));
    expect(transport.sent[1].headers["x-token"]).toBe("{{token}}");
  });

  it.each([
    ["Stop", async () => userEvent.click(screen.getByRole("button", { name: "Stop" }))],
    ["closing the dialog", async () => userEvent.click(screen.getByRole("button", { name: "Close" }))],
  ])("%s lets the request in flight finish and skips the rest", async (name, stopIt) => {
    let release = () => {};
    transport.gate = new Promise<void>((done) => (release = done));
    render(ui(true));
    await userEvent.click(screen.getByRole("button", { name: "Run all" }));
    expect(screen.getByRole("button", { name: "Running…" })).toBeTruthy();
    expect(project().disabled).toBe(true);
    await stopIt();
    expect(onClose).toHaveBeenCalledTimes(name === "Stop" ? 0 : 1);
    release();
    await waitFor(() => expect(toasts.success).toHaveLength(1));
    expect(transport.sent).toHaveLength(1);
    expect(row("List").getByText("200")).toBeTruthy();
    expect(row("Gone").getByText("skipped")).toBeTruthy();
    expect(row("Down").getAllByText(/Cancelled|skipped/)).toHaveLength(2);
    // Skipped rows count as done.
    expect(screen.getByText("3/3 completed")).toBeTruthy();
    expect(screen.getByText("100%")).toBeTruthy();
  });

  it("shows a row left running by an interrupted run as idle", () => {
    localStorage.setItem(
      autoRequestHistoryKey(7, 1),
      JSON.stringify([
        { requestId: 1, status: "success", statusCode: 201, message: "Created", durationMs: 8 },
        { requestId: 2, status: "running", statusCode: null, message: null, durationMs: null },
      ]),
    );
    render(ui(true));
    expect(row("List").getByText("201")).toBeTruthy();
    expect(row("Gone").getByText("idle")).toBeTruthy();
    expect(screen.getByText("1/3 completed")).toBeTruthy();
  });
});
