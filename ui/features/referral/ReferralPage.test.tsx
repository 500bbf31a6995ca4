import { HeroUIProvider } from "@heroui/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useNavigationType } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deleteCredential, reloadCredentialCopy, writeCredential } from "../../shell/credential_store";
import { restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import { ReferralPage } from "./ReferralPage";
import { isTourPending } from "./onboarding_flags";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));

function Landed() {
  return <p>{`home via ${useNavigationType()}`}</p>;
}

function renderPage() {
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <HeroUIProvider>
        <MemoryRouter initialEntries={["/login", "/referral"]} initialIndex={1}>
          <Routes>
            <Route path="/referral" element={<ReferralPage />} />
            <Route path="/" element={<Landed />} />
          </Routes>
        </MemoryRouter>
      </HeroUIProvider>
    </QueryClientProvider>,
  );
}

let calls: SeenCall[] = [];
function answerProfileAnd(referral: { status: number; data?: unknown }) {
  calls = serve((call) => {
    if (call.url.endsWith("/userInfo")) return { status: 200, data: { status: true, data: { mobile: "09120000000" } } };
    if (call.url.endsWith("/referrals")) return referral;
    return { status: 404, data: { status: false, message: "no" } };
  });
}

beforeEach(async () => {
  localStorage.clear();
  localStorage.setItem("kobu_pending_referral", "1");
  clearToasts();
  await writeCredential("memberSession", JSON.stringify({ member_token: "t" }));
  reloadCredentialCopy();
});

afterEach(async () => {
  restoreService();
  await deleteCredential("memberSession");
});

describe("ReferralPage", () => {
  it("applies a trimmed code, marks the tour and replaces the page with the workspace", async () => {
    answerProfileAnd({ status: 200, data: { status: true, message: "ok", data: {} } });
    renderPage();
    expect(await screen.findByText("09120000000")).toBeTruthy();
    await userEvent.type(screen.getByLabelText("Referral code"), "  KJ42WQXQ ");
    await userEvent.click(screen.getByRole("button", { name: "Apply code" }));
    expect(await screen.findByText("home via REPLACE")).toBeTruthy();
    expect(calls.find((c) => c.url.endsWith("/referrals"))?.body).toEqual({ mobile: "09120000000", referral_code: "KJ42WQXQ" });
    expect(toasts.success).toEqual(["Referral code applied."]);
    expect(localStorage.getItem("kobu_pending_referral")).toBeNull();
    expect(isTourPending()).toBe(true);
  });

  it("refuses a blank code without a call and keeps a refused code on the page", async () => {
    answerProfileAnd({ status: 422, data: { status: false, message: "Unknown code", errors: { referral_code: ["bad"] } } });
    renderPage();
    await screen.findByText("09120000000");
    await userEvent.type(screen.getByLabelText("Referral code"), "   ");
    await userEvent.click(screen.getByRole("button", { name: "Apply code" }));
    expect(toasts.error).toEqual(["Enter a referral code."]);
    expect(calls.some((c) => c.url.endsWith("/referrals"))).toBe(false);

    await userEvent.type(screen.getByLabelText("Referral code"), "NOPE");
    await userEvent.click(screen.getByRole("button", { name: "Apply code" }));
    await waitFor(() => expect(toasts.error).toEqual(["Enter a referral code.", "Unknown code"]));
    expect((screen.getByLabelText("Referral code") as HTMLInputElement).value).toBe("   NOPE");
    expect(isTourPending()).toBe(false);
  });

  it("skips: records the choice, marks the tour and opens the workspace", async () => {
    answerProfileAnd({ status: 200, data: { status: true } });
    renderPage();
    await userEvent.click(screen.getByRole("button", { name: "Skip for now" }));
    expect(await screen.findByText("home via REPLACE")).toBeTruthy();
    expect(localStorage.getItem("kobu_referral_skipped")).toBe("1");
    expect(localStorage.getItem("kobu_pending_referral")).toBeNull();
    expect(isTourPending()).toBe(true);
  });

  it("reports the missing mobile when no profile could be read", async () => {
    await deleteCredential("memberSession");
    reloadCredentialCopy();
    answerProfileAnd({ status: 200, data: { status: true } });
    renderPage();
    await userEvent.type(screen.getByLabelText("Referral code"), "ABC");
    await userEvent.click(screen.getByRole("button", { name: "Apply code" }));
    expect(toasts.error).toEqual(["Could not read your mobile number. Try again from login."]);
  });
});
