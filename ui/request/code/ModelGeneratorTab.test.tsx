import { screen, waitFor as waitForOnce } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { newEditorRequest } from "../editor_request";
import type { DisplayResponse } from "../example_response";
import { renderWithVariables } from "../variables/testing/render_with_variables";
import { ModelGeneratorTab } from "./ModelGeneratorTab";

vi.mock("../editor/CodeEditor", () => import("../editor/testing/fake_code_editor"));

const request = { ...newEditorRequest("Get user #1"), method: "POST" as const, bodyType: "json" as const, body: '{"name": "Ada",}' };
const response: DisplayResponse = {
  status: 200,
  statusText: "OK",
  ok: true,
  timeMs: 1,
  sizeBytes: 10,
  headers: {},
  body: '{"data": {"id": 1}, "meta": {}}',
  contentType: "application/json",
};
// The generator loads on its first run, which takes a while on a busy machine.
const waitFor = (check: () => void) => waitForOnce(check, { timeout: 10_000 });
const output = () => (screen.getByRole("textbox", { name: "Generated models" }) as HTMLTextAreaElement).value;

// Each test waits for the generator, loaded on first use: slow on a busy machine.
describe("ModelGeneratorTab", { timeout: 30_000 }, () => {
  it("generates both types from the request name, then follows the target", async () => {
    const user = userEvent.setup();
    renderWithVariables(<ModelGeneratorTab request={request} response={response} />);
    await waitFor(() => expect(output()).toContain("export interface Getuser1Response"));
    expect(output()).toContain("export interface Getuser1Request");
    expect(output()).not.toMatch(/meta/);
    await user.click(screen.getByRole("button", { name: "Go" }));
    await waitFor(() => expect(output()).toContain("type Getuser1Request struct"));
  });

  it("without a response only Request and Both can be chosen", async () => {
    const user = userEvent.setup();
    renderWithVariables(<ModelGeneratorTab request={request} response={null} />);
    const responseButton = screen.getByRole("button", { name: "Response" });
    expect(responseButton).toHaveProperty("disabled", true);
    await user.click(screen.getByRole("button", { name: "Request" }));
    expect(screen.queryByRole("textbox", { name: "Response type" })).toBeNull();
    await waitFor(() => expect(output()).toContain("Getuser1Request"));
  });

  it("a cleared type name generates under the default name and stays empty", async () => {
    const user = userEvent.setup();
    renderWithVariables(<ModelGeneratorTab request={{ ...request, bodyType: "none" }} response={response} />);
    const field = screen.getByRole("textbox", { name: "Response type" });
    await user.clear(field);
    await waitFor(() => expect(output()).toContain("export interface ResponseBody"));
    expect((field as HTMLInputElement).value).toBe("");
    expect(screen.getByRole("button", { name: "Request" })).toHaveProperty("disabled", true);
  });

  it("renaming the request replaces typed names", async () => {
    const user = userEvent.setup();
    const { rerender } = renderWithVariables(<ModelGeneratorTab request={request} response={response} />);
    const field = screen.getByRole("textbox", { name: "Request type" });
    await user.clear(field);
    await user.type(field, "Mine");
    rerender(<ModelGeneratorTab request={{ ...request, name: "List items" }} response={response} />);
    await waitFor(() => expect((screen.getByRole("textbox", { name: "Request type" }) as HTMLInputElement).value).toBe("ListitemsRequest"));
    expect((screen.getByRole("textbox", { name: "Response type" }) as HTMLInputElement).value).toBe("ListitemsResponse");
  });

  it("names what is missing when no JSON is given", async () => {
    renderWithVariables(<ModelGeneratorTab request={{ ...request, body: "nope" }} response={{ ...response, body: "null" }} />);
    await waitFor(() => expect(output()).toBe("// Provide JSON in the request body and/or response to generate models."));
  });
});
