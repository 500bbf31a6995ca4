import { screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { newEditorRequest } from "../editor_request";
import { renderWithVariables } from "../variables/testing/render_with_variables";
import { CodeSnippetsTab } from "./CodeSnippetsTab";

vi.mock("../editor/CodeEditor", () => import("../editor/testing/fake_code_editor"));

const request = {
  ...newEditorRequest("Ping"),
  url: "{{host}}/ping",
  headers: [{ id: "h", key: "X-Key", value: "{{key}}", enabled: true, comment: "" }],
};

describe("CodeSnippetsTab", () => {
  it("starts at cURL with the variables in effect substituted and switches target", async () => {
    const user = userEvent.setup();
    renderWithVariables(<CodeSnippetsTab request={request} />, { environments: [{ id: 1, name: "host", value: "api.test" }] });
    const code = screen.getByRole("textbox", { name: "Sample code" });
    expect(code).toHaveProperty("value", "curl -X GET 'http://api.test/ping' \\\n  -H 'X-Key: {{key}}'");
    expect(screen.getByRole("button", { name: "cURL" }).getAttribute("aria-pressed")).toBe("true");

    await user.click(screen.getByRole("button", { name: "Python" }));
    expect((code as HTMLTextAreaElement).value.split("\n")[0]).toBe("import requests");
    expect(screen.getByRole("button", { name: "cURL" }).getAttribute("aria-pressed")).toBe("false");
  });

  it("copies the shown text and says so", async () => {
    const user = userEvent.setup();
    renderWithVariables(<CodeSnippetsTab request={{ ...request, url: "" }} />);
    await user.click(screen.getByRole("button", { name: "Copy" }));
    expect(await navigator.clipboard.readText()).toBe("// Enter a valid URL to generate sample code for this request.");
    expect(await screen.findByRole("button", { name: "Copied" })).toBeTruthy();
  });

  it("a refused clipboard write leaves the label alone", async () => {
    const user = userEvent.setup();
    renderWithVariables(<CodeSnippetsTab request={request} />);
    vi.spyOn(navigator.clipboard, "writeText").mockRejectedValue(new Error("denied"));
    await user.click(screen.getByRole("button", { name: "Copy" }));
    expect(screen.getByRole("button", { name: "Copy" })).toBeTruthy();
  });
});
