// The variables editor against the local stand-in of the service: the calls it makes,
// what the service then holds, and the prompt of its tab.
import { spawn } from "node:child_process";
import { resolve } from "node:path";
import { useEffect } from "react";
import { QueryClient } from "@tanstack/react-query";
import { configure, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { AxiosAdapter, InternalAxiosRequestConfig } from "axios";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ServiceApiClient } from "../../service/api_client";
import * as api from "../../service/endpoints";
import { positiveIdOf } from "../../service/normalisers";
import { useWorkspaceDetail } from "../../service/queries";
import { saveSessionToken } from "../../service/session";
import { stubMatchMedia } from "../../shell/dialogs/toast_testing";
import { UnsavedChangesDialog } from "../../shell/dialogs/UnsavedChangesDialog";
import { sameId } from "../../workspace/tree_helpers";
import { Providers } from "./testing/render_with_variables";
import { EnvironmentsEditor } from "./EnvironmentsEditor";
import { useEnvironmentsState } from "./useEnvironmentsState";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

// These screens render the real providers; a machine under load needs more than the defaults.
configure({ asyncUtilTimeout: 5000 });
vi.setConfig({ testTimeout: 20_000 });

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));

type Standin = { origin: string; apiBaseUrl: string; close(): Promise<void> };

// This test runs in a page-like environment that cannot load the stand-in's server
// module itself, so the stand-in runs in a child process of its own.
async function startStandinProcess(): Promise<Standin> {
  const server = resolve(__dirname, "../../../tests/standin/server.mjs");
  const script = `import(${JSON.stringify(server)}).then(async (m) => {
    const s = await m.startStandin({ port: 0, log: () => {} });
    console.log(JSON.stringify({ origin: s.origin, apiBaseUrl: s.apiBaseUrl }));
  });`;
  const child = spawn(process.execPath, ["--input-type=module", "-e", script], { stdio: ["ignore", "pipe", "inherit"] });
  const line = await new Promise<string>((done, fail) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += String(chunk);
      if (text.includes("\n")) done(text.split("\n")[0]);
    });
    child.on("exit", (code) => fail(new Error(`stand-in ended with ${code}`)));
  });
  const { origin, apiBaseUrl } = JSON.parse(line) as { origin: string; apiBaseUrl: string };
  return {
    origin,
    apiBaseUrl,
    close: async () => {
      child.kill("SIGTERM");
    },
  };
}
let standin: Standin;
let workspaceId = 0;
let projectId = 0;
const sent: { method: string; url: string; body: unknown }[] = [];
let afterCall: ((config: InternalAxiosRequestConfig) => Promise<void>) | null = null;

beforeAll(async () => {
  stubMatchMedia();
  standin = await startStandinProcess();
  ServiceApiClient.defaults.baseURL = standin.apiBaseUrl;
  // The page's own transport would be held to cross-origin rules; the tests speak plain HTTP.
  const node = (await import("axios")).default.getAdapter("http") as AxiosAdapter;
  ServiceApiClient.defaults.adapter = async (config) => {
    const answer = await node(config);
    const method = (config.method ?? "get").toUpperCase();
    if (method !== "GET") sent.push({ method, url: config.url ?? "", body: config.data ? JSON.parse(config.data) : undefined });
    await afterCall?.(config);
    return answer;
  };
  await fetch(`${standin.origin}/__test/seed`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ users: [{ mobile: "09120000001", name: "Owner", token: "tok-owner" }] }),
  });
  await saveSessionToken("tok-owner");
  await api.createWorkspace({ name: "Team" });
  workspaceId = Number((await api.fetchWorkspaces())!.workspaces[0].id);
  projectId = positiveIdOf(await api.createWorkspaceProject(workspaceId, { name: "Shop", color: "#f60" }))!;
});
afterAll(() => standin?.close());

async function storedVariables() {
  const tree = await api.fetchWorkspaceDetail(workspaceId);
  const project = tree!.projects.find((p) => sameId(p.id, projectId))!;
  return project.environments.map((v) => [v.name, v.value]);
}

async function resetVariables(list: [string, string][]) {
  const tree = await api.fetchWorkspaceDetail(workspaceId);
  for (const v of tree!.projects.find((p) => sameId(p.id, projectId))!.environments) {
    await api.deleteEnvironmentVariable(projectId, v.id);
  }
  const ids: number[] = [];
  for (const [name, value] of list) ids.push(positiveIdOf(await api.createEnvironmentVariable(projectId, { name, value }))!);
  sent.length = 0;
  return ids;
}

beforeEach(() => {
  clearToasts();
  afterCall = null;
});
afterEach(() => {
  sent.length = 0;
});

function Screen() {
  const detail = useWorkspaceDetail(workspaceId);
  const state = useEnvironmentsState({
    activeId: workspaceId,
    workspace: detail.data,
    workspaceIdMatches: !!detail.data && sameId(detail.data.id, workspaceId),
    dataUpdatedAt: detail.dataUpdatedAt,
    currentProjectIdForEnvironments: projectId,
  });
  const { openEnvironmentsManager } = state;
  useEffect(() => openEnvironmentsManager(), [openEnvironmentsManager]);
  return (
    <>
      <button type="button" onClick={state.requestCloseEnvironmentsManager}>
        Close Environments
      </button>
      <button type="button" onClick={() => state.setEnvironmentsTabActive(false)}>
        Show another tab
      </button>
      {state.environmentsOpen && state.environmentsTabActive && (
        <EnvironmentsEditor
          workspaceId={workspaceId}
          projectId={projectId}
          projectName={state.currentProjectForEnvironments?.name}
          isWorkspaceLoading={detail.isLoading}
          environmentsRevision={state.environmentsRevision}
          environmentsPayload={state.environmentsPayload}
          isEnvironmentActive={state.isEnvironmentActive}
          onToggleEnvironmentActive={state.handleToggleEnvironmentActive}
          onRegisterSaveShortcut={state.registerEnvSaveShortcut}
          onRegisterDiscard={state.registerEnvDiscard}
          onDirtyChange={state.setEnvDirty}
          onSavingChange={state.setEnvSaving}
        />
      )}
      <UnsavedChangesDialog
        isOpen={state.pendingCloseEnv}
        description="Environment variables have unsaved changes. Save before closing?"
        isSaving={state.envSaving}
        onOpenChange={(open) => !open && state.setPendingCloseEnv(false)}
        onSaveAndClose={async () => {
          const saved = (await state.envSaveShortcutRef.current?.()) ?? false;
          if (saved) state.closeEnvironmentsManager();
          return saved;
        }}
        onDiscard={() => {
          state.envDiscardRef.current?.();
          state.closeEnvironmentsManager();
        }}
      />
      <output aria-label="in effect">{state.envs.map((v) => v.name).join(",")}</output>
    </>
  );
}

function renderScreen() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  render(
    <Providers client={client}>
      <Screen />
    </Providers>,
  );
  return { user: userEvent.setup({ skipHover: true }), client };
}

const names = () => screen.queryAllByRole<HTMLInputElement>("textbox", { name: "Variable name" }).map((b) => b.value);
const values = () => screen.queryAllByRole<HTMLInputElement>("textbox", { name: "Current value" });
const saveButton = () => screen.getByRole("button", { name: "Save" });

describe("EnvironmentsEditor against the stand-in", () => {
  it("creates a variable from the new-row form with Enter", async () => {
    await resetVariables([]);
    const { user } = renderScreen();
    await user.click(await screen.findByRole("button", { name: "Add variable" }));
    await user.type(screen.getByRole("textbox", { name: "New variable name" }), "  host ");
    await user.type(screen.getByRole("textbox", { name: "New variable value" }), "api.test");
    await user.type(screen.getByRole("textbox", { name: "New variable name" }), "{Enter}");
    await waitFor(() => expect(names()).toEqual(["host"]));
    expect(await storedVariables()).toEqual([["host", "api.test"]]);
    expect(toasts.success).toEqual(["Variables saved"]);
    expect(screen.getByText("Shop · 1 variable")).toBeTruthy();
    expect(screen.queryByRole("textbox", { name: "New variable name" })).toBeNull();
  });

  it("saves two edited rows with one update each, in order, and says so once", async () => {
    const [a, b] = await resetVariables([["a", "1"], ["b", "2"], ["c", "3"]]);
    const { user } = renderScreen();
    await waitFor(() => expect(names()).toEqual(["a", "b", "c"]));
    await user.type(values()[0], "0");
    await user.clear(screen.getAllByRole("textbox", { name: "Variable name" })[1]);
    await user.type(screen.getAllByRole("textbox", { name: "Variable name" })[1], " bee ");
    await user.click(saveButton());
    await waitFor(() => expect(toasts.success).toEqual(["Variables saved"]));
    expect(sent.map((c) => [c.method, c.url, c.body])).toEqual([
      ["PATCH", `/project/${projectId}/environments/${a}`, { name: "a", value: "10" }],
      ["PATCH", `/project/${projectId}/environments/${b}`, { name: "bee", value: "2" }],
    ]);
    expect(await storedVariables()).toEqual([["a", "10"], ["bee", "2"], ["c", "3"]]);
    await waitFor(() => expect(names()).toEqual(["a", "bee", "c"]));
    expect(saveButton()).toHaveProperty("disabled", true);
  });

  it("saves what the rows held when Save was pressed although a live change reloads the tree between two calls", async () => {
    const [a, b] = await resetVariables([["host", "a"], ["port", "80"]]);
    const { user } = renderScreen();
    await waitFor(() => expect(names()).toEqual(["host", "port"]));
    await user.type(values()[0], "b");
    await user.clear(values()[1]);
    await user.type(values()[1], "8080");
    afterCall = async (config) => {
      if (config.method !== "patch" || !String(config.url).endsWith(`/${a}`)) return;
      afterCall = null;
      // Another member changes "port" while the first update is answered; the tree reloads.
      await api.updateEnvironmentVariable(projectId, b, { name: "port", value: "9" });
    };
    await user.click(saveButton());
    await waitFor(() => expect(toasts.success).toEqual(["Variables saved"]));
    expect(sent.filter((c) => c.url.includes("/environments/")).map((c) => c.body)).toEqual([
      { name: "host", value: "ab" },
      { name: "port", value: "9" },
      { name: "port", value: "8080" },
    ]);
    expect(await storedVariables()).toEqual([["host", "ab"], ["port", "8080"]]);
  });

  it("keeps the text of a row being edited when a reload leaves its stored copy alone, and shows a changed stored copy", async () => {
    const [, b] = await resetVariables([["host", "a"], ["port", "80"]]);
    const { user, client } = renderScreen();
    await waitFor(() => expect(names()).toEqual(["host", "port"]));
    await user.type(values()[0], "-typing");
    await api.updateEnvironmentVariable(projectId, b, { name: "port", value: "443" });
    await client.invalidateQueries({ queryKey: ["workspace", workspaceId] });
    await waitFor(() => expect(values()[1].value).toBe("443"));
    expect(values()[0].value).toBe("a-typing");
  });

  it("deletes a stored variable after confirmation", async () => {
    await resetVariables([["gone", "x"]]);
    const { user } = renderScreen();
    await waitFor(() => expect(names()).toEqual(["gone"]));
    await user.click(screen.getByRole("button", { name: "Delete variable" }));
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByText('Remove variable "gone" from project "Shop"? This cannot be undone.')).toBeTruthy();
    await user.click(within(dialog).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(toasts.success).toEqual(["Variable deleted"]));
    await waitFor(() => expect(names()).toEqual([]));
    expect(await storedVariables()).toEqual([]);
    expect(screen.getByText("No variables yet")).toBeTruthy();
  });

  it("asks before closing with changes; Save & Close stays open while a name is missing, Discard closes", async () => {
    await resetVariables([["a", "1"], ["b", "2"]]);
    const { user } = renderScreen();
    await waitFor(() => expect(names()).toEqual(["a", "b"]));
    await user.clear(screen.getAllByRole("textbox", { name: "Variable name" })[0]);
    await user.type(values()[1], "0");
    await user.click(screen.getByRole("button", { name: "Close Environments" }));
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByText("Environment variables have unsaved changes. Save before closing?")).toBeTruthy();
    await user.click(within(dialog).getByRole("button", { name: "Save & Close" }));
    await waitFor(() => expect(toasts.error).toEqual(["Variable name is required"]));
    expect(toasts.success).toEqual([]);
    expect(await storedVariables()).toEqual([["a", "1"], ["b", "20"]]);
    // The open dialog hides the page from the accessibility tree.
    expect(screen.getByRole("region", { name: "Environments", hidden: true })).toBeTruthy();
    await user.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Discard" }));
    await waitFor(() => expect(screen.queryByRole("region", { name: "Environments" })).toBeNull());
  });

  it("switching a variable off takes it out of effect at once and keeps it in the editor", async () => {
    await resetVariables([["a", "1"], ["b", "2"]]);
    const { user } = renderScreen();
    await waitFor(() => expect(names()).toEqual(["a", "b"]));
    expect(screen.getByRole("status", { name: "in effect" }).textContent).toBe("a,b");
    await user.click(screen.getAllByRole("button", { name: "Disable variable" })[0]);
    expect(screen.getByRole("status", { name: "in effect" }).textContent).toBe("b");
    expect(screen.getByRole("button", { name: "Enable variable" }).title).toBe("Disabled — click to enable");
    expect(names()).toEqual(["a", "b"]);
    expect(sent).toEqual([]);
    await user.click(screen.getByRole("button", { name: "Enable variable" }));
  });

  it("asks nothing on close once the editor and its unsaved rows have gone with another tab", async () => {
    await resetVariables([["a", "1"]]);
    const { user } = renderScreen();
    await waitFor(() => expect(names()).toEqual(["a"]));
    await user.type(values()[0], "2");
    await user.click(screen.getByRole("button", { name: "Show another tab" }));
    await user.click(screen.getByRole("button", { name: "Close Environments" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(sent).toEqual([]);
  });
});
