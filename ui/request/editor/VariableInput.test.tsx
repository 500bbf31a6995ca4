import { useState } from "react";
import { configure, act, fireEvent, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import { renderWithVariables } from "../variables/testing/render_with_variables";
import { clearInputHistory } from "./input_history";
import { VariableInput, type DeferredVariableChange, type VariableInputProps } from "./VariableInput";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

// These screens render the real providers; a machine under load needs more than the defaults.
configure({ asyncUtilTimeout: 5000 });
vi.setConfig({ testTimeout: 20_000 });

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));

const active = [
  { id: 1, name: "baseUrl", value: "http://api" },
  { id: 2, name: "BASE_PATH", value: "" },
];
const disabled = { id: 9, name: "secret", value: "s3" };
const all = [...active, disabled];

let now = 1_000_000;
let calls: SeenCall[] = [];

beforeEach(() => {
  now = 1_000_000;
  vi.spyOn(Date, "now").mockImplementation(() => now);
  clearToasts();
  calls = serve(() => ({ status: 200, data: { status: true, data: { id: 55, name: "n", value: "v" } } }));
});
afterEach(() => {
  vi.restoreAllMocks();
  restoreService();
  clearInputHistory("");
});

function Field({ initial = "", ...rest }: Partial<VariableInputProps> & { initial?: string }) {
  const [value, setValue] = useState(initial);
  return <VariableInput aria-label="URL" value={value} onChange={setValue} {...rest} />;
}

const field = () => screen.getByRole<HTMLInputElement>("textbox", { name: "URL" });
const options = () => screen.queryAllByRole("option").map((o) => o.getAttribute("aria-label"));
// jsdom gives pointer moves no related target, which would read as leaving the popover.
const setup = (ui = <Field />) => ({ user: userEvent.setup({ skipHover: true }), ...renderWithVariables(ui, { environments: active, allEnvironments: all }) });

describe("typing placeholders", () => {
  it("closes two opening braces, keeps the caret between them and offers every variable in effect", async () => {
    const { user } = setup();
    await user.type(field(), "{{{{");
    expect(field().value).toBe("{{}}");
    expect(field().selectionStart).toBe(2);
    expect(options()).toEqual(["baseUrl http://api", "BASE_PATH (empty)"]);
    expect(screen.getAllByRole("option")[0]).toHaveProperty("ariaSelected", "true");
  });

  it("adds no second pair before an existing closing pair", async () => {
    const { user } = setup(<Field initial="}}" />);
    await user.type(field(), "{{{{", { initialSelectionStart: 0, initialSelectionEnd: 0 });
    expect(field().value).toBe("{{}}");
  });

  it("opens the suggestions on a single brace and filters them by the typed name", async () => {
    const { user } = setup();
    await user.type(field(), "x/{{");
    expect(options()).toHaveLength(2);
    await user.type(field(), "path");
    expect(options()).toEqual(["BASE_PATH (empty)"]);
  });

  it("inserts the highlighted suggestion with Enter, Tab after moving with the arrows", async () => {
    const { user } = setup();
    await user.type(field(), "{{{{ba");
    await user.keyboard("{Enter}");
    expect(field().value).toBe("{{baseUrl}}");
    expect(options()).toEqual([]);
    await user.type(field(), "/{{{{");
    await user.keyboard("{ArrowDown}{ArrowDown}{ArrowUp}{Tab}");
    expect(field().value).toBe("{{baseUrl}}/{{BASE_PATH}}");
  });

  it("leaves the text alone when a closing brace is typed after a complete placeholder", async () => {
    const { user } = setup(<Field initial="{{baseUrl}}" />);
    await user.type(field(), "}");
    expect(field().value).toBe("{{baseUrl}}");
  });

  it("does not suggest a disabled variable and offers to add its name, yet colours it as defined", async () => {
    const { user } = setup(<Field initial="{{secret}} " />);
    fireEvent.mouseMove(field(), { clientX: 20 });
    expect(field().title).toBe('Variable "secret" — hover to view value');
    await user.type(field(), "{{{{secr");
    expect(options()).toEqual([]);
    expect(await screen.findByText("Add new variable")).toBeTruthy();
  });
});

describe("pointer over placeholders", () => {
  it("finds the placeholder under the pointer in a field scrolled to the right", () => {
    setup(<Field initial="aaaaaaaaaa{{baseUrl}}" />);
    fireEvent.mouseMove(field(), { clientX: 5 });
    expect(field().title).toBe("");
    field().scrollLeft = 70;
    fireEvent.mouseMove(field(), { clientX: 5 });
    expect(field().title).toBe('Variable "baseUrl" — hover to view value');
  });

  it("opens the panel of a placeholder clicked just after its closing braces", async () => {
    const { user } = setup(<Field initial="{{baseUrl}}" />);
    await user.pointer({ target: field(), offset: 11, keys: "[MouseLeft]" });
    expect(await screen.findByRole("textbox", { name: "Value of baseUrl" })).toBeTruthy();
  });
});

describe("undo and redo", () => {
  it.each([
    ["Ctrl+Z undoes by key code whatever the layout", { code: "KeyZ", key: "я", ctrlKey: true }, ""],
    ["Ctrl+Y redoes", { code: "KeyY", key: "y", ctrlKey: true }, "abc"],
    ["Ctrl+Shift+Z redoes", { code: "KeyZ", key: "Z", ctrlKey: true, shiftKey: true }, "abc"],
    ["the letter z on another key is not undo", { code: "KeyW", key: "z", ctrlKey: true }, ""],
  ])("%s", async (_name, keys, expected) => {
    const { user } = setup();
    await user.type(field(), "abc");
    fireEvent.keyDown(field(), { code: "KeyZ", key: "z", ctrlKey: true });
    expect(field().value).toBe("");
    fireEvent.keyDown(field(), keys);
    expect(field().value).toBe(expected);
  });

  it("makes one step of a burst, a new one after a 500 ms pause, and one for a paste", async () => {
    const { user } = setup();
    await user.type(field(), "ab");
    now += 499;
    await user.type(field(), "c");
    now += 500;
    await user.type(field(), "d");
    await user.paste("ef");
    const undo = () => fireEvent.keyDown(field(), { code: "KeyZ", ctrlKey: true });
    const seen: string[] = [];
    for (let i = 0; i < 4; i++) {
      undo();
      seen.push(field().value);
    }
    expect(seen).toEqual(["abcd", "abc", "", ""]);
  });

  it("drops the redo steps when typing follows an undo", async () => {
    const { user } = setup();
    await user.type(field(), "one");
    now += 1000;
    await user.type(field(), "!");
    fireEvent.keyDown(field(), { code: "KeyZ", ctrlKey: true });
    now += 1000;
    await user.type(field(), "?");
    fireEvent.keyDown(field(), { code: "KeyY", ctrlKey: true });
    expect(field().value).toBe("one?");
  });

  it("keeps a keyed field's history across a remount until its tab's prefix is cleared", async () => {
    const user = userEvent.setup();
    const view = renderWithVariables(<Field historyKey="tab:t1:v0:url" />, { environments: active });
    await user.type(field(), "abc");
    view.rerender(<p>elsewhere</p>);
    view.rerender(<Field historyKey="tab:t1:v0:url" initial="abc" />);
    fireEvent.keyDown(field(), { code: "KeyZ", ctrlKey: true });
    expect(field().value).toBe("");

    await user.type(field(), "xyz");
    view.rerender(<p>elsewhere</p>);
    act(() => clearInputHistory("tab:t1:"));
    view.rerender(<Field historyKey="tab:t1:v0:url" initial="xyz" />);
    fireEvent.keyDown(field(), { code: "KeyZ", ctrlKey: true });
    expect(field().value).toBe("xyz");
  });
});

describe("saving variables from the popover", () => {
  it("saves a new variable only with its button, never with Enter", async () => {
    const { user } = setup();
    await user.type(field(), "{{{{fresh");
    const box = screen.getByRole("textbox", { name: "Value of new variable fresh" });
    await user.type(box, "42{Enter}");
    expect(calls).toEqual([]);
    await user.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(toasts.success).toEqual(['Variable "fresh" added']));
    expect(field().value).toBe("{{fresh}}");
    expect(calls.map((c) => [c.method, c.url, c.body])).toEqual([
      ["POST", "/project/3/environments", { name: "fresh", value: "42" }],
    ]);
    expect(toasts.success).toEqual(['Variable "fresh" added']);
  });

  it("in deferred mode reports the change from the placeholder panel instead of calling the service", async () => {
    const reported: DeferredVariableChange[] = [];
    const { user } = setup(<Field initial="{{baseUrl}}" deferBackendSync onDeferredEnvSave={(c) => reported.push(c)} />);
    fireEvent.mouseMove(field(), { clientX: 20 });
    const box = await screen.findByRole("textbox", { name: "Value of baseUrl" });
    expect((box as HTMLInputElement).value).toBe("http://api");
    const save = screen.getByRole("button", { name: "Save" });
    expect(save).toHaveProperty("disabled", true);
    await user.clear(box);
    await user.type(box, "http://other{Enter}");
    expect(reported).toEqual([{ kind: "update", envId: 1, name: "baseUrl", value: "http://other" }]);
    expect(calls).toEqual([]);
  });

  it("offers Add for a placeholder whose variable does not exist", async () => {
    const { user } = setup(<Field initial="{{nope}}" />);
    fireEvent.mouseMove(field(), { clientX: 20 });
    expect(field().title).toBe('Variable "nope" is not defined — hover to add');
    const box = await screen.findByPlaceholderText("Enter value to create variable");
    await user.type(box, "1");
    await user.click(screen.getByRole("button", { name: "Add" }));
    await waitFor(() => expect(toasts.success).toEqual(['Variable "nope" added']));
    expect(calls[0].body).toEqual({ name: "nope", value: "1" });
  });
});

describe("a refused save", () => {
  it("shows the service's error text and keeps the placeholder panel open", async () => {
    const { user } = setup(<Field initial="{{nope}}" />);
    calls = serve(() => ({ status: 422, data: { status: false, message: "Name taken" } }));
    fireEvent.mouseMove(field(), { clientX: 20 });
    const box = await screen.findByPlaceholderText("Enter value to create variable");
    await user.type(box, "1");
    await user.click(screen.getByRole("button", { name: "Add" }));
    await waitFor(() => expect(toasts.error).toEqual(["Name taken"]));
    expect(toasts.success).toEqual([]);
    expect(screen.getByRole("button", { name: "Add" })).toBeTruthy();
  });
});
