import { HeroUIProvider } from "@heroui/react";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useNavigationType } from "react-router";
import { describe, expect, it } from "vitest";
import { SessionExpiredModal } from "./SessionExpiredModal";
import { endSession } from "./session";
import { isSessionExpiredOpen } from "./session_expired_store";

function SignInStub() {
  return <p>{`sign-in via ${useNavigationType()}`}</p>;
}

describe("SessionExpiredModal", () => {
  it("blocks until Sign in again, which lands on /login with the dialog closed", async () => {
    render(
      <HeroUIProvider>
        <MemoryRouter initialEntries={["/"]}>
          <Routes>
            <Route path="/" element={<p>workspace</p>} />
            <Route path="/login" element={<SignInStub />} />
          </Routes>
          <SessionExpiredModal />
        </MemoryRouter>
      </HeroUIProvider>,
    );
    expect(screen.queryByText("Your session has ended")).toBeNull();
    act(() => endSession({ reason: "unauthorized" }));
    const dialog = await screen.findByRole("dialog");
    expect(dialog.textContent).toContain("Session expired");
    expect(dialog.textContent).toContain("Your sign-in is no longer valid. Sign in again to keep working in Kobu.");
    expect(screen.queryByRole("button", { name: /close/i })).toBeNull();

    fireEvent.keyDown(dialog, { key: "Escape", code: "Escape" });
    fireEvent.pointerDown(document.body);
    fireEvent.click(document.body);
    expect(screen.getByRole("dialog")).toBeTruthy();
    expect(isSessionExpiredOpen()).toBe(true);

    fireEvent.click(screen.getByRole("button", { name: "Sign in again" }));
    expect(await screen.findByText("sign-in via REPLACE")).toBeTruthy();
    expect(isSessionExpiredOpen()).toBe(false);
    await waitFor(() => expect(screen.queryByText("Your session has ended")).toBeNull());
  });
});
