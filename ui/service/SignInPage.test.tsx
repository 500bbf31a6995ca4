import { HeroUIProvider } from "@heroui/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useNavigationType } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reloadCredentialCopy, writeCredential } from "../shell/credential_store";
import { ThemeProvider } from "../shell/ThemeProvider";
import { formatCountdown } from "./CodeStep";
import { loginMessage } from "./login_message";
import { hasStoredSession, sessionToken } from "./session";
import { removeUnusableSession } from "./session_start";
import { SignInPage } from "./SignInPage";
import { restoreService, serve as serveFake, type Handler, type SeenCall } from "./testing/fake_service";
import { stubResizeObserver } from "../shell/testing/jsdom_layout";
import { clearToasts, toasts } from "../shell/testing/recorded_toasts";

vi.mock("../shell/toasts", () => import("../shell/testing/recorded_toasts"));

let calls: SeenCall[] = [];
const serve = (handler: Handler) => void (calls = serveFake(handler));

function Landed({ name }: { name: string }) {
  return <p>{`${name} via ${useNavigationType()}`}</p>;
}

function renderSignIn() {
  const client = new QueryClient();
  render(
    <QueryClientProvider client={client}>
      <ThemeProvider>
        <HeroUIProvider>
          <MemoryRouter initialEntries={["/login"]}>
            <Routes>
              <Route path="/login" element={<SignInPage />} />
              <Route path="/" element={<Landed name="home" />} />
              <Route path="/referral" element={<Landed name="referral" />} />
            </Routes>
          </MemoryRouter>
        </HeroUIProvider>
      </ThemeProvider>
    </QueryClientProvider>,
  );
}

const isDisabled = (el: HTMLElement) => (el as HTMLButtonElement).disabled;

stubResizeObserver();
document.elementFromPoint ??= () => null;

const phoneInput = () => screen.getByPlaceholderText("Phone number") as HTMLInputElement;
const sendButton = () => screen.getByRole("button", { name: "Send verification code" });
const verifyButton = () => screen.getByRole("button", { name: "Verify & continue" });
const codeInput = () => document.querySelector('input[autocomplete="one-time-code"]') as HTMLInputElement;

async function reachCodeStep(user: ReturnType<typeof userEvent.setup>, phone = "0912345678") {
  await user.type(phoneInput(), phone);
  await user.click(sendButton());
  await screen.findByText("Enter the 6-digit code sent to");
}

beforeEach(() => {
  sessionStorage.clear();
  localStorage.clear();
  reloadCredentialCopy();
  clearToasts();
});
afterEach(() => {
  restoreService();
  vi.useRealTimers();
});

describe("phone step", () => {
  it("keeps sending disabled below ten characters and ignores ten spaces", async () => {
    serve(() => ({ status: 200, data: { status: true } }));
    const user = userEvent.setup();
    renderSignIn();
    await user.type(phoneInput(), "091234567");
    expect(isDisabled(sendButton())).toBe(true);
    await user.clear(phoneInput());
    await user.type(phoneInput(), "          ");
    expect(isDisabled(sendButton())).toBe(false);
    await user.click(sendButton());
    expect(calls).toEqual([]);
  });

  it("shows errors under phone as the field error and in the toast", async () => {
    serve(() => ({ status: 422, data: { status: false, message: "Invalid data", errors: { phone: ["Unknown number", "Try again"] } } }));
    const user = userEvent.setup();
    renderSignIn();
    await user.type(phoneInput(), "0912345678{Enter}");
    expect((await screen.findByText(/Unknown number/)).textContent).toBe("Unknown number\nTry again");
    expect(toasts.error).toEqual(["Unknown number\nTry again"]);
    await user.type(phoneInput(), "9");
    expect(screen.queryByText(/Unknown number/)).toBeNull();
  });

  it("moves to the code step after a sent code, with the service's message or the default", async () => {
    serve(() => ({ status: 200, data: { status: true } }));
    const user = userEvent.setup();
    renderSignIn();
    await reachCodeStep(user, " 0912 345 678");
    expect(calls[0].body).toEqual({ mobile: " 0912 345 678", step: 1 });
    expect(toasts.success).toEqual(["Check your phone for the verification code."]);
    expect(screen.getByText("0912 345 678", { exact: false }).className).toContain("font-bold");
  });
});

describe("code step", () => {
  it("accepts digits only and verifies six of them", async () => {
    serve((call) =>
      (call.body as { step: number }).step === 1
        ? { status: 200, data: { status: true } }
        : { status: 200, data: { status: true, message: "Hello", data: { token: "tok", is_new: false } } },
    );
    const user = userEvent.setup();
    renderSignIn();
    await reachCodeStep(user);
    await user.type(codeInput(), "12a34");
    expect(codeInput().value).toBe("1234");
    await user.keyboard("5{Enter}");
    expect(calls).toHaveLength(1);
    expect(isDisabled(verifyButton())).toBe(true);
    await user.keyboard("6");
    expect(isDisabled(verifyButton())).toBe(false);
    await user.click(verifyButton());
    expect(await screen.findByText("home via PUSH")).toBeTruthy();
    expect(calls[1].body).toEqual({ mobile: "0912345678", step: 2, code: "123456" });
    expect(sessionToken()).toBe("tok");
    expect(toasts.success.at(-1)).toBe("Hello");
  });

  it("sends a new member to the referral step, replacing the history entry", async () => {
    serve((call) =>
      (call.body as { step: number }).step === 1
        ? { status: 200, data: { status: true } }
        : { status: 200, data: { success: true, data: { member_token: "tok", is_new: true } } },
    );
    const user = userEvent.setup();
    renderSignIn();
    await reachCodeStep(user);
    await user.type(codeInput(), "123456");
    await user.click(verifyButton());
    expect(await screen.findByText("referral via REPLACE")).toBeTruthy();
    expect(localStorage.getItem("kobu_pending_referral")).toBe("1");
    expect(toasts.success.at(-1)).toBe("Welcome back.");
  });

  it.each<[string, unknown, string]>([
    ["a code field error", { status: false, fieldErrors: { code: "Code expired" } }, "Code expired"],
    ["a success without a token", { status: true, message: "Welcome" }, "Welcome"],
    ["nothing to say", { status: false }, "Invalid or expired code."],
  ])("shows %s under the input and in the toast, staying signed out", async (_name, answer, text) => {
    serve((call) =>
      (call.body as { step: number }).step === 1 ? { status: 200, data: { status: true } } : { status: 200, data: answer },
    );
    const user = userEvent.setup();
    renderSignIn();
    await reachCodeStep(user);
    await user.type(codeInput(), "123456");
    await user.click(verifyButton());
    expect((await screen.findByText(text, { selector: "p" })).className).toContain("text-danger");
    expect(toasts.error).toEqual([text]);
    expect(hasStoredSession()).toBe(false);
  });

  it("counts down from 2:00 and then offers to resend", async () => {
    serve(() => ({ status: 200, data: { status: true } }));
    vi.useFakeTimers();
    renderSignIn();
    fireEvent.change(phoneInput(), { target: { value: "0912345678" } });
    fireEvent.click(sendButton());
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByText("2:00")).toBeTruthy();
    const edit = screen.getByRole("button", { name: "Edit number" });
    expect(isDisabled(edit)).toBe(true);
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(screen.getByText("1:59")).toBeTruthy();
    for (let i = 0; i < 114; i++) await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(screen.getByText("0:05")).toBeTruthy();
    for (let i = 0; i < 5; i++) await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(screen.queryByText("0:00")).toBeNull();
    expect(isDisabled(edit)).toBe(false);
    fireEvent.click(screen.getByRole("button", { name: "Resend code" }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(phoneInput().value).toBe("0912345678");
  }, 20_000);

  it.each(["Resend code", "Edit number"])(
    "empties the code boxes once a new code is sent after %s, and verifies the new code",
    async (way) => {
      serve((call) => {
        const body = call.body as { step: number; code?: string };
        if (body.step === 1) return { status: 200, data: { status: true } };
        return body.code === "654321"
          ? { status: 200, data: { status: true, data: { token: "tok", is_new: false } } }
          : { status: 200, data: { status: false, message: "Invalid or expired code." } };
      });
      vi.useFakeTimers();
      renderSignIn();
      fireEvent.change(phoneInput(), { target: { value: "0912345678" } });
      fireEvent.click(sendButton());
      await act(() => vi.advanceTimersByTimeAsync(0));
      fireEvent.change(codeInput(), { target: { value: "123456" } });
      expect(codeInput().value).toBe("123456");
      // One tick per render: the countdown arms its next second after each.
      for (let i = 0; i < 120; i++) act(() => void vi.advanceTimersByTime(1000));
      fireEvent.click(screen.getByRole("button", { name: way }));
      await act(() => vi.advanceTimersByTimeAsync(0));
      expect(phoneInput().value).toBe("0912345678");
      fireEvent.click(sendButton());
      await act(() => vi.advanceTimersByTimeAsync(0));
      expect(codeInput().value).toBe("");
      expect(isDisabled(verifyButton())).toBe(true);
      fireEvent.change(codeInput(), { target: { value: "654321" } });
      fireEvent.click(verifyButton());
      await act(() => vi.advanceTimersByTimeAsync(0));
      expect(screen.getByText("home via PUSH")).toBeTruthy();
      expect(calls.map((c) => (c.body as { code?: string }).code)).toEqual([undefined, undefined, "654321"]);
    },
    20_000,
  );
});

describe("entry", () => {
  it("goes straight home when a session is stored", async () => {
    await writeCredential("memberSession", JSON.stringify({ member_token: "t" }));
    renderSignIn();
    expect(await screen.findByText("home via PUSH")).toBeTruthy();
  });

  it.each([["not json"], [JSON.stringify({ member_token: "   " })], [JSON.stringify({ token: "x" })]])(
    "removes an unusable stored entry %s instead of trusting it",
    async (raw) => {
      await writeCredential("memberSession", raw);
      expect(removeUnusableSession()).toBe(true);
      expect(hasStoredSession()).toBe(false);
      expect(sessionStorage.getItem("kobu-credential:memberSession")).toBeNull();
    },
  );

  it("keeps a usable entry", async () => {
    await writeCredential("memberSession", JSON.stringify({ member_token: "t" }));
    expect(removeUnusableSession()).toBe(false);
    expect(hasStoredSession()).toBe(true);
  });
});

describe("look", () => {
  it("pauses the glows while the window is hidden and resumes them when shown", () => {
    let hidden = false;
    const spy = vi.spyOn(document, "hidden", "get").mockImplementation(() => hidden);
    try {
      renderSignIn();
      const glows = () => document.querySelector(".pm-signin-glows")!.getAttribute("data-paused");
      expect(glows()).toBe("false");
      for (const now of [true, false]) {
        hidden = now;
        act(() => void document.dispatchEvent(new Event("visibilitychange")));
        expect(glows()).toBe(String(now));
      }
    } finally {
      spy.mockRestore();
    }
  });
});

describe("texts", () => {
  it.each<[string, object, string]>([
    ["errors first, in order, trimmed", { status: false, errors: { a: [" x ", ""], b: "y" }, message: "m" }, "x\ny"],
    ["then field errors", { status: false, fieldErrors: { mobile: "m1", code: "c1" }, message: "m" }, "m1\nc1"],
    ["then the message", { status: false, message: " m " }, "m"],
    ["then the fallback", { status: false, errors: { a: [] } }, "fallback"],
  ])("loginMessage: %s", (_name, result, expected) => {
    expect(loginMessage(result as never, "fallback")).toBe(expected);
  });

  it.each([[120, "2:00"], [119, "1:59"], [5, "0:05"], [61, "1:01"]])("formatCountdown(%i)", (seconds, text) => {
    expect(formatCountdown(seconds)).toBe(text);
  });
});
