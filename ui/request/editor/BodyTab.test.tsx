import { useState } from "react";
import { configure, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { newEditorRequest, type BodyFieldRow, type EditorRequest } from "../editor_request";
import { forgetFilePaths, rememberedFilePath } from "../multipart_files";
import { renderWithVariables } from "../variables/testing/render_with_variables";
import { BodyTab } from "./BodyTab";

// These screens render the real providers; a machine under load needs more than the defaults.
configure({ asyncUtilTimeout: 5000 });
vi.setConfig({ testTimeout: 20_000 });

vi.mock("./CodeEditor", () => import("./testing/fake_code_editor"));

afterEach(() => {
  forgetFilePaths();
  delete window.__KOBU_IPC__;
});

function Harness({ initial, onSend, requestId }: { initial: Partial<EditorRequest>; onSend?: () => void; requestId?: number }) {
  const [request, setRequest] = useState<EditorRequest>({ ...newEditorRequest(), ...initial });
  return (
    <>
      <BodyTab request={request} requestId={requestId} onSend={onSend} onChange={(patch) => setRequest((r) => ({ ...r, ...patch }))} />
      <output aria-label="state">{JSON.stringify({ body: request.bodyType, text: request.body, rows: request.bodyFields })}</output>
    </>
  );
}

const state = () => JSON.parse(screen.getByRole("status", { name: "state" }).textContent ?? "{}") as {
  body: string;
  text: string;
  rows: BodyFieldRow[];
};
const editor = () => screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Request body" });
const setup = (initial: Partial<EditorRequest>, extra: { onSend?: () => void; requestId?: number } = {}) => ({
  user: userEvent.setup(),
  ...renderWithVariables(<Harness initial={initial} {...extra} />),
});

describe("Body sub-tab", () => {
  it("switches JSON to multipart rows and back to a compact object of texts", async () => {
    const { user } = setup({ bodyType: "json", body: '{"a": 1, "b": {"c": 2}}' });
    await user.click(screen.getByRole("radio", { name: "multipart/form-data" }));
    expect(screen.getByText("Field descriptions are documentation only and are not sent with the request.")).toBeTruthy();
    const keys = screen.getAllByRole<HTMLInputElement>("textbox", { name: "Key" }).map((k) => k.value);
    expect(keys).toEqual(["a", "b"]);
    expect(screen.getAllByRole("radiogroup", { name: "Field type" })).toHaveLength(2);
    await user.click(screen.getByRole("radio", { name: "x-www-form-urlencoded" }));
    expect(screen.queryByRole("radiogroup", { name: "Field type" })).toBeNull();
    await user.click(screen.getByRole("radio", { name: "JSON" }));
    expect(editor().value).toBe('{"a":"1","b":"{\\"c\\":2}"}');
  });

  it("shows the none box and keeps the body through none", async () => {
    const { user } = setup({ bodyType: "json", body: "[1]" });
    await user.click(screen.getByRole("radio", { name: "none" }));
    expect(screen.getByText("This request does not have a body.")).toBeTruthy();
    expect(state().text).toBe("[1]");
  });

  it("Beautify keeps a 20-digit number whole and writes {} for an empty body", async () => {
    const { user } = setup({ bodyType: "json", body: '{"id":12345678901234567890}' });
    await user.click(screen.getByRole("button", { name: "Beautify" }));
    expect(editor().value).toBe('{\n  "id": 12345678901234567890\n}');
    await user.clear(editor());
    await user.click(screen.getByRole("button", { name: "Beautify" }));
    expect(editor().value).toBe("{}");
  });

  it("Beautify leaves text that is not JSON alone without a message", async () => {
    const { user } = setup({ bodyType: "json", body: "not json" });
    await user.click(screen.getByRole("button", { name: "Beautify" }));
    expect(editor().value).toBe("not json");
    expect(screen.queryByText("Could not convert — check syntax")).toBeNull();
  });

  it("Convert to JSON repairs the body, or shows its error until a conversion succeeds", async () => {
    const { user } = setup({ bodyType: "json", body: "" });
    await user.click(screen.getByRole("button", { name: "Convert to JSON" }));
    expect(screen.getByText("Could not convert — check syntax")).toBeTruthy();
    fireEvent.change(editor(), { target: { value: "{a: 1, b: 'x', c: hello}" } });
    expect(screen.getByText("Could not convert — check syntax")).toBeTruthy();
    await user.click(screen.getByRole("button", { name: "Convert to JSON" }));
    expect(JSON.parse(editor().value)).toEqual({ a: 1, b: "x", c: "hello" });
    expect(screen.queryByText("Could not convert — check syntax")).toBeNull();
  });

  it("sends with Mod+Enter and beautifies with Shift+Alt+F inside the editor", () => {
    const onSend = vi.fn();
    setup({ bodyType: "json", body: '{"a":1}' }, { onSend });
    fireEvent.keyDown(editor(), { code: "Enter", ctrlKey: true });
    expect(onSend).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(editor(), { code: "KeyF", shiftKey: true, altKey: true });
    expect(editor().value).toBe('{\n  "a": 1\n}');
  });
});

describe("body field rows", () => {
  const fileRow: BodyFieldRow = { id: "f", key: "doc", value: "scan.png", enabled: true, fieldType: "file", filePath: "/home/u/scan.png" };

  it("forgets the path when a file row becomes text, and keeps the name when it becomes a file again", async () => {
    const { user } = setup({ bodyType: "multipart", bodyFields: [fileRow] });
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "File" }).value).toBe("scan.png");
    await user.click(screen.getByRole("radio", { name: "Text" }));
    expect(state().rows[0].filePath).toBeUndefined();
    await user.click(screen.getByRole("radio", { name: "File" }));
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "File" }).value).toBe("scan.png");
    expect(screen.getByRole("button", { name: "Browse" })).toBeTruthy();
  });

  it("Browse in a plain browser leaves the row as it was", async () => {
    const { user } = setup({ bodyType: "multipart", bodyFields: [{ ...fileRow, filePath: undefined, value: "" }] });
    await user.click(screen.getByRole("button", { name: "Browse" }));
    expect(state().rows[0]).toMatchObject({ value: "" });
    expect(state().rows[0].filePath).toBeUndefined();
  });

  it("Browse in the desktop shell sets the row's file and remembers it for the request", async () => {
    window.__KOBU_IPC__ = { invoke: vi.fn(async () => "/data/report.pdf"), channel: vi.fn(), listen: vi.fn() } as never;
    const { user } = setup({ bodyType: "multipart", bodyFields: [{ ...fileRow, filePath: undefined, value: "" }] }, { requestId: 42 });
    await user.click(screen.getByRole("button", { name: "Browse" }));
    await screen.findByDisplayValue("report.pdf");
    expect(state().rows[0]).toMatchObject({ filePath: "/data/report.pdf", value: "report.pdf" });
    expect(rememberedFilePath(42, { ...fileRow, filePath: undefined })).toBe("/data/report.pdf");
  });

  it("adds, toggles and deletes rows, reporting the whole list", async () => {
    const { user } = setup({ bodyType: "form_urlencoded", bodyFields: [] });
    expect(screen.getByText("No body fields. Add one below.")).toBeTruthy();
    await user.click(screen.getByRole("button", { name: "Add Row" }));
    await user.type(screen.getByRole("textbox", { name: "Key" }), "k");
    await user.click(screen.getByRole("checkbox", { name: "Disable row" }));
    expect(state().rows).toMatchObject([{ key: "k", enabled: false, fieldType: "text" }]);
    const table = screen.getByRole("checkbox", { name: "Enable row" }).parentElement!;
    await user.click(within(table).getByRole("button", { name: "Delete" }));
    expect(state().rows).toEqual([]);
  });
});
