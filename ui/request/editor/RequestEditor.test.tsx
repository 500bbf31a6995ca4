import { fireEvent, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { type EditorRequest, type EditorSubTab, newEditorRequest } from "../editor_request";
import { renderWithVariables } from "../variables/testing/render_with_variables";
import { clearInputHistory } from "./input_history";
import { RequestEditor, type RequestEditorProps } from "./RequestEditor";

vi.mock("./CodeEditor", () => import("./testing/fake_code_editor"));
vi.mock("../editor/CodeEditor", () => import("./testing/fake_code_editor"));

afterEach(() => clearInputHistory(""));

const row = (key: string, value: string, enabled = true) => ({ id: key, key, value, enabled, comment: "" });
const base: EditorRequest = { ...newEditorRequest("R"), url: "api.test/a?x=1", params: [row("x", "1"), row("", "no key"), row("off", "1", false)] };

function Controlled(props: Partial<RequestEditorProps>) {
  const [request, setRequest] = useState(base);
  return <RequestEditor request={request} onChange={(p) => setRequest((r) => ({ ...r, ...p }))} {...props} />;
}

describe("RequestEditor", () => {
  it("shows five sub-tabs with badges and switches between them", async () => {
    const user = userEvent.setup();
    renderWithVariables(<Controlled />);
    const tabs = screen.getAllByRole("tab");
    expect(tabs.map((t) => t.textContent)).toEqual(["Params1", "Authorization", "Headers", "Body", "Code"]);
    expect(tabs[0].getAttribute("aria-selected")).toBe("true");
    expect(tabs[0].getAttribute("data-active")).toBe("true");
    await user.click(screen.getByRole("tab", { name: "Code" }));
    expect(screen.getByRole("tab", { name: "Code" }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByRole("textbox", { name: "Sample code" })).toBeTruthy();
    await user.click(screen.getByRole("tab", { name: "Headers" }));
    expect(screen.getByText(/^Headers sent with the request\./)).toBeTruthy();
  });

  it("a chosen sub-tab given from outside wins and the choice is reported", async () => {
    const user = userEvent.setup();
    const onEditorSubTabChange = vi.fn();
    renderWithVariables(<Controlled editorSubTab={"headers" as EditorSubTab} onEditorSubTabChange={onEditorSubTabChange} />);
    await user.click(screen.getByRole("tab", { name: "Body" }));
    expect(onEditorSubTabChange).toHaveBeenCalledWith("body");
    expect(screen.getByRole("tab", { name: "Headers" }).getAttribute("aria-selected")).toBe("true");
  });

  it("a parameter change reports the rows with the rebuilt URL", async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    renderWithVariables(<RequestEditor request={base} onChange={onChange} />);
    await user.click(screen.getAllByRole("checkbox", { name: "Disable row" })[0]);
    const patch = onChange.mock.calls[0][0];
    expect(patch.url).toBe("api.test/a");
    expect(patch.params.map((p: { enabled: boolean }) => p.enabled)).toEqual([false, true, false]);
  });

  it("a request replaced from the service shows its rows at once and undo does not bring back the old text", async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    const { rerender } = renderWithVariables(<RequestEditor request={base} onChange={onChange} inputHistoryKeyPrefix="tab:t1:v0" editorSyncKey={0} />);
    const key = screen.getAllByRole("textbox", { name: "Key" })[0];
    await user.click(key);
    await user.paste("typed");
    const replaced = { ...base, params: [row("x", "server")] };
    rerender(<RequestEditor request={replaced} onChange={onChange} inputHistoryKeyPrefix="tab:t1:v1" editorSyncKey={1} />);
    const fresh = screen.getAllByRole("textbox", { name: "Value" });
    expect(fresh.map((f) => (f as HTMLInputElement).value)).toEqual(["server"]);
    onChange.mockClear();
    const freshKey = screen.getByRole("textbox", { name: "Key" });
    fireEvent.keyDown(freshKey, { code: "KeyZ", key: "z", ctrlKey: true });
    expect(onChange).not.toHaveBeenCalled();
    expect((freshKey as HTMLInputElement).value).toBe("x");
  });
});
