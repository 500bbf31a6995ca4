import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { ExampleStatusBar } from "./ExampleStatusBar";
import type { StatusChange } from "./example_status";
import { HttpStatusBadge } from "./HttpStatusBadge";

describe("HttpStatusBadge", () => {
  it.each([
    [0, "", "—", "idle", null],
    [0, "Timeout", "—", "idle", "HTTP 0 Timeout"],
    [101, "", "101", "idle", "HTTP 101"],
    [204, " No Content ", "204", "success", "HTTP 204 No Content"],
    [302, "", "302", "redirect", "HTTP 302"],
    [404, "Not Found", "404", "client", "HTTP 404 Not Found"],
    [503, "", "503", "server", "HTTP 503"],
  ])("status %s with text %j reads %s, class %s, tooltip %s", (status, text, code, kind, title) => {
    const { container } = render(<HttpStatusBadge status={status} statusText={text} />);
    const badge = container.firstElementChild!;
    expect(badge.textContent!.startsWith(code)).toBe(true);
    expect(badge.getAttribute("data-kind")).toBe(kind);
    expect(badge.getAttribute("title")).toBe(title);
  });

  it("shows the code only in the tree variant", () => {
    const { container } = render(<HttpStatusBadge status={201} statusText="Created" variant="tree" />);
    expect(container.textContent).toBe("201");
  });
});

function Harness({ status, statusText, onChange }: { status: number; statusText: string; onChange: (c: StatusChange) => void }) {
  const [value, setValue] = useState({ status, statusText });
  return (
    <>
      <ExampleStatusBar
        status={value.status}
        statusText={value.statusText}
        onChange={(c) => {
          onChange(c);
          setValue({ status: c.status, statusText: c.statusText });
        }}
      />
      <button type="button">elsewhere</button>
    </>
  );
}

function setup(status: number, statusText: string) {
  const onChange = vi.fn();
  render(<Harness status={status} statusText={statusText} onChange={onChange} />);
  return { onChange, code: screen.getByLabelText("HTTP status code") as HTMLInputElement, message: screen.getByLabelText("HTTP status message") as HTMLInputElement };
}

describe("ExampleStatusBar", () => {
  it("keeps only digits in the code field", async () => {
    const { code } = setup(200, "OK");
    await userEvent.clear(code);
    await userEvent.type(code, "4a0x4");
    expect(code.value).toBe("404");
  });

  it.each([
    ["OK", "{Enter}", { status: 404, statusText: "Not Found", ok: false }],
    ["All good", "{Tab}", { status: 404, statusText: "All good", ok: false }],
  ])("from 200 with message %j, typing 404 then %s reports it", async (text, leave, expected) => {
    const { code, onChange } = setup(200, text);
    await userEvent.clear(code);
    await userEvent.type(code, "404" + leave);
    expect(onChange).toHaveBeenLastCalledWith(expected);
  });

  it.each([["99"], ["600"]])("an out-of-range %s goes back to 200 and reports nothing", async (typed) => {
    const { code, onChange } = setup(200, "OK");
    await userEvent.clear(code);
    await userEvent.type(code, typed);
    await userEvent.click(screen.getByRole("button", { name: "elsewhere" }));
    expect(code.value).toBe("200");
    expect(onChange).not.toHaveBeenCalled();
  });

  it("Escape goes back to the current status without reporting", async () => {
    const { code, onChange } = setup(201, "Created");
    await userEvent.clear(code);
    await userEvent.type(code, "500{Escape}");
    expect(code.value).toBe("201");
    expect(document.activeElement).not.toBe(code);
    expect(onChange).not.toHaveBeenCalled();
  });

  it("a preset reports its standard phrase and shows as pressed in the warning class", async () => {
    const { onChange } = setup(200, "OK");
    await userEvent.click(screen.getByRole("button", { name: "Set status 422 Unprocessable Entity" }));
    expect(onChange).toHaveBeenLastCalledWith({ status: 422, statusText: "Unprocessable Entity", ok: false });
    const pressed = screen.getByRole("button", { name: "Set status 422 Unprocessable Entity" });
    expect(pressed.getAttribute("aria-pressed")).toBe("true");
    expect(pressed.getAttribute("data-kind")).toBe("client");
  });

  it("the message field follows the standard phrase and reports every keystroke", async () => {
    const { message, onChange } = setup(404, "Not Found");
    expect(message.value).toBe("");
    expect(message.placeholder).toBe("Not Found");
    await userEvent.type(message, "Gone");
    expect(onChange).toHaveBeenCalledTimes(4);
    expect(onChange).toHaveBeenLastCalledWith({ status: 404, statusText: "Gone", ok: false });
  });

  it("a code without a standard phrase asks for a status message", () => {
    const { message } = setup(418, "");
    expect(message.placeholder).toBe("Status message");
  });
});
