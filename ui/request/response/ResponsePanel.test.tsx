import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { newEditorRequest } from "../editor_request";
import type { DisplayResponse } from "../example_response";
import { ResponsePanel, type ResponsePanelProps } from "./ResponsePanel";

vi.mock("../editor/CodeEditor", async () => await import("../editor/testing/fake_code_editor"));

const request = newEditorRequest();

function response(patch: Partial<DisplayResponse> = {}): DisplayResponse {
  return {
    status: 200,
    statusText: "OK",
    ok: true,
    timeMs: 131.6,
    sizeBytes: 1536,
    headers: { "content-type": "text/plain", "x-a": "1", "x-b": "2" },
    body: '{"a":1}',
    contentType: "text/plain",
    ...patch,
  };
}

const show = (props: Partial<ResponsePanelProps> = {}) => render(<ResponsePanel request={request} {...props} />);
const tab = (name: string | RegExp) => screen.getByRole("tab", { name });

afterEach(() => vi.useRealTimers());

describe("ResponsePanel", () => {
  it("shows the idle hint and the title before any send", () => {
    show();
    expect(screen.getByRole("heading", { name: "Response" })).toBeTruthy();
    expect(screen.getByText("to get a response.", { exact: false })).toBeTruthy();
    expect(screen.queryByRole("tab")).toBeNull();
  });

  it("pretty-prints a compact JSON body of any type, keeps Raw as received, and shows the figures", async () => {
    show({ response: response() });
    expect((screen.getByLabelText("Response body") as HTMLTextAreaElement).value).toBe('{\n  "a": 1\n}');
    expect(screen.getByLabelText("Response time").textContent).toBe("132 ms");
    expect(screen.getByLabelText("Response size").textContent).toBe("1.50 KB");
    expect(tab("Headers (3)")).toBeTruthy();
    await userEvent.click(tab("Raw"));
    const raw = screen.getByLabelText("Raw response body") as HTMLTextAreaElement;
    expect(raw.value).toBe('{"a":1}');
    expect(raw.readOnly).toBe(true);
    expect(screen.queryByRole("note")).toBeNull();
  });

  it("lists the headers in their order", async () => {
    show({ response: response() });
    await userEvent.click(tab("Headers (3)"));
    const rows = within(screen.getByRole("table", { name: "Response headers" })).getAllByRole("row");
    expect(rows.map((r) => r.textContent)).toEqual(["content-typetext/plain", "x-a1", "x-b2"]);
  });

  it("says so when the body is empty, and the preview document is empty", async () => {
    show({ response: response({ body: "" }) });
    expect(screen.getByText("Empty response body.")).toBeTruthy();
    await userEvent.click(tab("Preview"));
    expect(screen.getByTitle("Response Preview").getAttribute("srcdoc")).toBe("");
  });

  it("sandboxes the preview with scripts as its only permission", async () => {
    show({ response: response({ body: "<html><head></head><body><script>1</script></body></html>" }), theme: "light" });
    await userEvent.click(tab("Preview"));
    const frame = screen.getByTitle("Response Preview");
    expect(frame.getAttribute("sandbox")).toBe("allow-scripts");
    expect(frame.getAttribute("srcdoc")).toMatch(/^<html><head><style>.*background:#ffffff/);
    expect(screen.getByText("Live Preview")).toBeTruthy();
  });

  it("counts the send's time in tenths and drops the overlay when the response arrives", () => {
    vi.useFakeTimers();
    const { rerender } = show({ isSending: true });
    expect(screen.getByRole("status").textContent).toBe("Loading 0.0s");
    act(() => vi.advanceTimersByTime(2450));
    expect(screen.getByRole("status").textContent).toMatch(/^Loading 2\.[34]s$/);
    rerender(<ResponsePanel request={request} isSending={false} response={response()} />);
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("shows a cancelled send with its chip and message, without title or tabs", () => {
    show({ cancelled: true, failedRequest: { method: "GET", url: "http://x" } });
    expect(screen.getByText("Cancelled")).toBeTruthy();
    expect(screen.getByText("Request cancelled")).toBeTruthy();
    expect(screen.queryByRole("heading", { name: "Response" })).toBeNull();
    expect(screen.queryByRole("tab")).toBeNull();
  });

  it.each([
    ["Environment variable not resolved: {{host}}", "Environment could not resolve"],
    ["NetworkError: connection refused", "Request failed before response"],
  ])("the message %j gives the card %j", (message, heading) => {
    show({ errorMessage: message, failedRequest: { method: "post", url: "" } });
    const card = screen.getByRole("region", { name: heading });
    expect(within(card).getByText(message)).toBeTruthy();
    expect(within(card).getByText("POST")).toBeTruthy();
    expect(within(card).getByText("No URL")).toBeTruthy();
  });

  it("shows only the Error chip for a message without a failed request", () => {
    show({ errorMessage: "boom" });
    expect(screen.getByText("Error")).toBeTruthy();
    expect(screen.queryByText("boom")).toBeNull();
  });

  it("in example-edit mode hides the figures, shows the status bar and lets both editors edit the body", async () => {
    const onExampleResponseChange = vi.fn();
    show({ response: response({ body: '{"a":1}', contentType: "application/json" }), isExample: true, onExampleResponseChange });
    expect(screen.queryByLabelText("Response time")).toBeNull();
    expect(screen.getByRole("group", { name: "Common HTTP status presets" })).toBeTruthy();
    const editor = screen.getByLabelText("Response body") as HTMLTextAreaElement;
    expect(editor.value).toBe('{"a":1}');
    await userEvent.type(editor, "x");
    expect(onExampleResponseChange).toHaveBeenLastCalledWith({ body: '{"a":1}x' });
    await userEvent.click(tab("Raw"));
    expect((screen.getByLabelText("Raw response body") as HTMLTextAreaElement).readOnly).toBe(false);
  });

  it("reads Example on the save button in side layout", async () => {
    const onSaveAsExample = vi.fn();
    show({ response: response(), placement: "right", canSaveAsExample: true, onSaveAsExample });
    await userEvent.click(screen.getByRole("button", { name: "Example" }));
    expect(onSaveAsExample).toHaveBeenCalledTimes(1);
  });

  it("says on the Raw tab that a restored body is a cut copy", async () => {
    show({ response: { ...response(), bodyCut: true } });
    await userEvent.click(tab("Raw"));
    expect(screen.getByRole("note").textContent).toMatch(/cut for storage/);
  });

  it("shows a text too large for the code editor in the large-text view, drawing only rows in sight", async () => {
    const body = Array.from({ length: 600_000 }, (_, i) => `row ${i}`).join("\n");
    show({ response: response({ body, sizeBytes: body.length }) });
    const view = await screen.findByRole("textbox", { name: "Response body" });
    expect(view.textContent!.startsWith("row 0row 1row 2")).toBe(true);
    expect(view.textContent!.length).toBeLessThan(1000);
  });

  it("shows a huge JSON body pretty in the large-text view, printing only rows in sight", async () => {
    const body = `[${Array.from({ length: 120_000 }, (_, i) => `{"id":${i},"name":"item ${i}","tags":["a"]}`).join(",")}]`;
    show({ response: response({ body, sizeBytes: body.length }) });
    const view = await screen.findByRole("textbox", { name: "Response body" });
    const rows = Array.from(view.querySelectorAll(".whitespace-pre"), (row) => row.textContent);
    expect(rows.slice(0, 6)).toEqual(["[", "  {", '    "id": 0,', '    "name": "item 0",', '    "tags": [', '      "a"']);
    expect(rows.length).toBeLessThan(50);
  });

  it("tells whether the Model tab is current", async () => {
    const onModelTabActiveChange = vi.fn();
    show({ response: response(), onModelTabActiveChange });
    expect(onModelTabActiveChange).toHaveBeenLastCalledWith(false);
    await userEvent.click(tab("Model"));
    expect(onModelTabActiveChange).toHaveBeenLastCalledWith(true);
    expect(screen.getByText(/Generate type-safe models/)).toBeTruthy();
  });
});
