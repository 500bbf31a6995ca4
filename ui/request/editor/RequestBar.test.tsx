import { fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { type EditorRequest, newEditorRequest } from "../editor_request";
import { renderWithVariables } from "../variables/testing/render_with_variables";
import { RequestBar, type RequestBarProps } from "./RequestBar";
import { stubCssEscape } from "../../shell/testing/jsdom_layout";

stubCssEscape();

function Bar({ initial, ...rest }: Partial<RequestBarProps> & { initial?: Partial<EditorRequest> }) {
  const [request, setRequest] = useState<EditorRequest>({ ...newEditorRequest("Users"), ...initial });
  const onChange = vi.fn((patch: Partial<EditorRequest>) => setRequest((r) => ({ ...r, ...patch })));
  return (
    <>
      <RequestBar request={request} isSending={false} isSaving={false} dirty={false} isExample={false} onSend={() => {}} onSave={() => {}} {...rest} onChange={onChange} />
      <output aria-label="state">{JSON.stringify({ method: request.method, url: request.url, params: request.params.map((p) => [p.key, p.value, p.enabled]) })}</output>
    </>
  );
}
const state = () => JSON.parse(screen.getByRole("status", { name: "state" }).textContent!);

describe("RequestBar", { timeout: 20_000 }, () => {
  it("the method menu lists the methods in order and reports the chosen one", async () => {
    const user = userEvent.setup();
    renderWithVariables(<Bar />);
    const trigger = screen.getByRole("button", { name: "HTTP Method" });
    expect(trigger.textContent).toBe("GET");
    await user.click(trigger);
    const menu = await screen.findByRole("menu", { name: "HTTP Method" });
    expect(within(menu).getAllByRole("menuitemradio").map((i) => i.textContent)).toEqual(["GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"]);
    await user.click(within(menu).getByRole("menuitemradio", { name: "PATCH" }));
    expect(state().method).toBe("PATCH");
    expect(trigger.textContent).toBe("PATCH");
  });

  it("a URL with placeholders turns its query into parameter rows", async () => {
    const user = userEvent.setup();
    renderWithVariables(<Bar />, { environments: [{ id: 1, name: "base", value: "https://api.test" }] });
    await user.click(screen.getByRole("textbox", { name: "URL" }));
    await user.paste("{{base}}/users?id={{uid}}&q=a+b");
    expect(state()).toMatchObject({ url: "{{base}}/users?id={{uid}}&q=a+b", params: [["id", "{{uid}}", true], ["q", "a b", true]] });
  });

  it.each([
    ["a request with a URL sends", {}, "https://x.test", "send"],
    ["a URL of blanks does nothing", {}, "   ", null],
    ["nothing while saving", { isSaving: true }, "https://x.test", null],
    ["an example with changes saves", { isExample: true, dirty: true }, "https://x.test", "save"],
    ["an example without changes does nothing", { isExample: true }, "https://x.test", null],
  ])("Enter in the URL field: %s", async (_, props, url, expected) => {
    const user = userEvent.setup();
    const onSend = vi.fn();
    const onSave = vi.fn();
    renderWithVariables(<Bar initial={{ url }} onSend={onSend} onSave={onSave} {...props} />);
    await user.click(screen.getByRole("textbox", { name: "URL" }));
    await user.keyboard("{Enter}");
    expect(onSend).toHaveBeenCalledTimes(expected === "send" ? 1 : 0);
    expect(onSave).toHaveBeenCalledTimes(expected === "save" ? 1 : 0);
  });

  it.each([
    ["the keypad Enter", { code: "NumpadEnter", key: "Enter" }, 1],
    ["a key that types Enter elsewhere on the board", { code: "KeyM", key: "Enter" }, 0],
  ])("%s in the URL field is matched by its key code", (_, init, sends) => {
    const onSend = vi.fn();
    renderWithVariables(<Bar initial={{ url: "https://x.test" }} onSend={onSend} />);
    fireEvent.keyDown(screen.getByRole("textbox", { name: "URL" }), init);
    expect(onSend).toHaveBeenCalledTimes(sends);
  });

  it("Send is disabled for a blank URL; Cancel replaces it while sending", async () => {
    const user = userEvent.setup();
    const onCancel = vi.fn();
    const { rerender } = renderWithVariables(<Bar initial={{ url: "  " }} />);
    expect(screen.getByRole("button", { name: "Send" })).toHaveProperty("disabled", true);
    rerender(<Bar initial={{ url: "x.test" }} isSending onCancel={onCancel} />);
    expect(screen.queryByRole("button", { name: "Send" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onCancel).toHaveBeenCalledOnce();
    rerender(<Bar initial={{ url: "x.test" }} isSending />);
    expect(screen.getByRole("button", { name: "Cancel" })).toHaveProperty("disabled", true);
  });

  it.each([
    ["clean", { dirty: false }, "Save", true, false],
    ["dirty", { dirty: true }, "Save", false, true],
    ["saving", { dirty: true, isSaving: true }, "Saving", true, true],
  ])("Save button of a %s tab", (_, props, label, disabled, badge) => {
    renderWithVariables(<Bar {...props} />);
    expect(screen.getByRole("button", { name: label })).toHaveProperty("disabled", disabled);
    expect(screen.queryByTitle("Unsaved changes")?.textContent ?? null).toBe(badge ? "unsaved" : null);
  });

  it("an example tab shows EXAMPLE and no Send", () => {
    renderWithVariables(<Bar isExample initial={{ url: "x.test" }} />);
    expect(screen.getByText("EXAMPLE")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Send" })).toBeNull();
  });

  it("typing a name reports it", async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    renderWithVariables(<RequestBar request={newEditorRequest("A")} isSending={false} isSaving={false} dirty={false} isExample={false} onSend={() => {}} onSave={() => {}} onChange={onChange} />);
    await user.type(screen.getByRole("textbox", { name: "Request name" }), "b");
    expect(onChange).toHaveBeenLastCalledWith({ name: "Ab" });
  });
});
