import { useState } from "react";
import { configure, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { newEditorRequest, type EditorRequest } from "../editor_request";
import { renderWithVariables } from "../variables/testing/render_with_variables";
import { chooseAuthKind } from "./auth_kinds";
import { AuthorizationTab } from "./AuthorizationTab";
import { stubCssEscape } from "../../shell/testing/jsdom_layout";

// These screens render the real providers; a machine under load needs more than the defaults.
configure({ asyncUtilTimeout: 5000 });
vi.setConfig({ testTimeout: 20_000 });

stubCssEscape();

function Harness({ initial }: { initial: Partial<EditorRequest> }) {
  const [request, setRequest] = useState<EditorRequest>({ ...newEditorRequest(), ...initial });
  return (
    <>
      <AuthorizationTab request={request} onChange={(patch) => setRequest((r) => ({ ...r, ...patch }))} />
      <output aria-label="state">{JSON.stringify(request)}</output>
    </>
  );
}
const state = () => JSON.parse(screen.getByRole("status", { name: "state" }).textContent ?? "{}") as EditorRequest;

async function choose(user: ReturnType<typeof userEvent.setup>, label: string) {
  await user.click(screen.getByRole("combobox", { name: "Auth type" }));
  await user.click(await screen.findByRole("option", { name: label }));
}

describe("chooseAuthKind", () => {
  it("clears every credential on a change of kind and changes nothing for the same kind", () => {
    expect(chooseAuthKind("bearer", "bearer")).toBeNull();
    expect(chooseAuthKind("bearer", "basic")).toEqual({
      authType: "basic",
      authToken: "",
      authUsername: "",
      authPassword: "",
      authApiKeyName: "",
      authApiKey: "",
    });
  });
});

describe("Authorization sub-tab", () => {
  it("shows the fields of each kind and does not carry a token from bearer through basic", async () => {
    const user = userEvent.setup();
    renderWithVariables(<Harness initial={{ authType: "bearer", authToken: "abc" }} />);
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Token" }).value).toBe("abc");
    await choose(user, "Basic Auth");
    expect(screen.getByRole("textbox", { name: "Username" })).toBeTruthy();
    expect(screen.getByLabelText("Password")).toHaveProperty("type", "password");
    await choose(user, "Bearer Token");
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Token" }).value).toBe("");
    expect(state()).toMatchObject({ authType: "bearer", authToken: "" });
  });

  it("reports each credential at every keystroke and shows the none box", async () => {
    const user = userEvent.setup();
    renderWithVariables(<Harness initial={{ authType: "apikey" }} />);
    await user.type(screen.getByRole("textbox", { name: "Key" }), "X-Key");
    await user.type(screen.getByRole("textbox", { name: "Value" }), "s");
    expect(state()).toMatchObject({ authApiKeyName: "X-Key", authApiKey: "s" });
    await choose(user, "No Auth");
    expect(screen.getByText("This request does not use any authorization.")).toBeTruthy();
  });
});
