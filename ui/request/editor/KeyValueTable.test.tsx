import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it } from "vitest";
import { type EditorRequest, newEditorRequest } from "../editor_request";
import { renderWithVariables } from "../variables/testing/render_with_variables";
import { HeadersTab } from "./HeadersTab";
import { ParamsTab } from "./ParamsTab";

function Editor({ tab, initial }: { tab: "params" | "headers"; initial: Partial<EditorRequest> }) {
  const [request, setRequest] = useState<EditorRequest>({ ...newEditorRequest(), ...initial });
  const onChange = (patch: Partial<EditorRequest>) => setRequest((r) => ({ ...r, ...patch }));
  return (
    <>
      {tab === "params" ? <ParamsTab request={request} onChange={onChange} /> : <HeadersTab request={request} onChange={onChange} />}
      <output aria-label="state">{JSON.stringify({ url: request.url, rows: (tab === "params" ? request.params : request.headers).map((r) => [r.key, r.value, r.enabled]) })}</output>
    </>
  );
}
const state = () => JSON.parse(screen.getByRole("status", { name: "state" }).textContent!);
const r = (key: string, value: string, enabled = true) => ({ id: key, key, value, enabled, comment: "" });

describe("Params", () => {
  it("editing, disabling and deleting rows rewrite the URL's query and keep its placeholders", async () => {
    const user = userEvent.setup();
    renderWithVariables(<Editor tab="params" initial={{ url: "{{base}}/users?page=1", params: [r("page", "1")] }} />);
    await user.click(screen.getByRole("button", { name: "Add Row" }));
    const keys = screen.getAllByRole("textbox", { name: "Key" });
    await user.click(keys[1]);
    await user.paste("q");
    await user.click(screen.getAllByRole("textbox", { name: "Value" })[1]);
    await user.paste("{{term}}");
    expect(state().url).toBe("{{base}}/users?page=1&q=%7B%7Bterm%7D%7D");

    await user.click(screen.getAllByRole("checkbox", { name: "Disable row" })[0]);
    expect(state()).toEqual({ url: "{{base}}/users?q=%7B%7Bterm%7D%7D", rows: [["page", "1", false], ["q", "{{term}}", true]] });
    expect(screen.getByRole("checkbox", { name: "Enable row" })).toBeTruthy();

    await user.click(screen.getAllByRole("button", { name: "Delete" })[1]);
    expect(state()).toEqual({ url: "{{base}}/users", rows: [["page", "1", false]] });
  });

  it("an empty list says so", () => {
    renderWithVariables(<Editor tab="params" initial={{}} />);
    expect(screen.getByText("No entries yet. Add one below.")).toBeTruthy();
    expect(screen.getAllByRole("columnheader").map((h) => h.textContent)).toEqual(["", "Key", "Value", "Description", ""]);
  });

  it("bulk edit turns lines into rows and the URL follows", async () => {
    const user = userEvent.setup();
    renderWithVariables(<Editor tab="params" initial={{ url: "api.test/x", params: [] }} />);
    await user.click(screen.getByRole("button", { name: "Bulk Edit" }));
    await user.click(screen.getByRole("textbox", { name: "Bulk edit" }));
    await user.paste("a: 1\n// b: 2\nc: {{v}}");
    expect(state()).toEqual({ url: "api.test/x?a=1&c=%7B%7Bv%7D%7D", rows: [["a", "1", true], ["b", "2", false], ["c", "{{v}}", true]] });
    await user.click(screen.getByRole("button", { name: "Key-Value Edit" }));
    expect(screen.getAllByRole("textbox", { name: "Key" }).map((k) => (k as HTMLInputElement).value)).toEqual(["a", "b", "c"]);
  });
});

describe("Headers", () => {
  it("a preset chip updates the matching row instead of adding one", async () => {
    const user = userEvent.setup();
    renderWithVariables(<Editor tab="headers" initial={{ headers: [r("authorization", "x", false)] }} />);
    const presets = within(screen.getByRole("region", { name: "Preset headers" }));
    const [bearer, basic] = presets.getAllByRole("button", { name: "Authorization" });
    await user.click(bearer);
    expect(state().rows).toEqual([["authorization", "Bearer ", true]]);
    await user.click(basic);
    await user.click(presets.getByRole("button", { name: "Content-Type" }));
    await user.click(presets.getByRole("button", { name: "Content-Type" }));
    expect(state().rows).toEqual([["authorization", "Basic ", true], ["Content-Type", "application/json", true]]);
  });
});
