import { HeroUIProvider } from "@heroui/react";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AppSettingsStore, SETTINGS_KEY } from "../app_settings_store";
import { installFakeBridge } from "../guards/fake_bridge";
import { proxyTestUrl } from "../build_settings";
import { CustomProxyForm } from "./CustomProxyForm";
import { testHostOf } from "./proxy_test";
import { clearToasts, toasts } from "../testing/recorded_toasts";

// The messages name the host of the page the test fetches.
const host = testHostOf(proxyTestUrl);

vi.mock("../toasts", () => import("../testing/recorded_toasts"));

const answer = (status: number, statusText = "") => ({ status, statusText, body: "", headers: {}, contentType: "", timeMs: 3, sizeBytes: 0 });
let bridge: ReturnType<typeof installFakeBridge>;
let reply: () => unknown;

beforeEach(() => {
  clearToasts();
  reply = () => answer(200, "OK");
  bridge = installFakeBridge({
    send_http_request: () => reply(),
    "credentials.set": () => null,
    "credentials.delete": () => null,
  });
  AppSettingsStore.getState().applyCustomProxy({ url: "http://old.proxy:8080", username: "old", password: "oldpw" });
  bridge.calls.length = 0;
});
afterEach(() => bridge.remove());

function mount() {
  return render(
    <HeroUIProvider>
      <CustomProxyForm />
    </HeroUIProvider>,
  );
}

const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
const sends = () => bridge.calls.filter((c) => c.cmd === "send_http_request");

async function fill(url: string, username: string, password: string) {
  for (const [name, value] of [
    ["Custom proxy URL for requests", url],
    ["Custom proxy username", username],
    ["Custom proxy password", password],
  ]) {
    await userEvent.clear(field(name));
    if (value) await userEvent.type(field(name), value);
  }
}

describe("CustomProxyForm", () => {
  it("loads the stored proxy and shows it as active", () => {
    mount();
    expect(field("Custom proxy URL for requests").value).toBe("http://old.proxy:8080");
    expect(field("Custom proxy username").value).toBe("old");
    expect(field("Custom proxy password").type).toBe("password");
    expect(screen.getByRole("status").textContent).toBe("Active: http://old.proxy:8080");
  });

  it("stores a proxy only after the test passed, with the password in the credential store", async () => {
    mount();
    await fill("  http://127.0.0.1:3128  ", " al ", " s3cret ");
    await userEvent.click(screen.getByRole("button", { name: "Confirm" }));
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe(`Connected. ${host} responded with HTTP 200.`));
    expect(toasts.success).toEqual([`Connected. ${host} responded with HTTP 200.`]);
    const s = AppSettingsStore.getState();
    expect([s.customProxyUrl, s.customProxyUsername, s.customProxyPassword]).toEqual(["http://127.0.0.1:3128", "al", " s3cret "]);
    expect(bridge.calls.find((c) => c.cmd === "credentials.set")?.args).toEqual({ name: "customProxyPassword", value: " s3cret " });
    expect(localStorage.getItem(SETTINGS_KEY)).not.toContain("s3cret");
    // Editing a field clears the shown result.
    await userEvent.type(field("Custom proxy username"), "x");
    expect(screen.getByRole("status").textContent).toBe("Active: http://127.0.0.1:3128");
  });

  it.each([
    ["a gateway failure of the proxy", () => answer(502, "Bad Gateway"), `The proxy could not reach ${host} (HTTP 502 Bad Gateway).`],
    ["a refusal of credentials", () => answer(407, "Proxy Authentication Required"), "Proxy authentication failed. Check username and password."],
    [
      "an unsupported scheme",
      () => {
        throw "Unsupported proxy scheme: ftp";
      },
      "Unsupported proxy scheme: ftp",
    ],
  ])("keeps the stored proxy after %s", async (_, answerWith, message) => {
    reply = answerWith;
    mount();
    await fill("ftp://10.0.0.1:21", "", "new");
    await userEvent.click(screen.getByRole("button", { name: "Confirm" }));
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe(message));
    expect(toasts.error).toEqual([message]);
    const s = AppSettingsStore.getState();
    expect([s.customProxyUrl, s.customProxyUsername, s.customProxyPassword]).toEqual(["http://old.proxy:8080", "old", "oldpw"]);
    expect(bridge.calls.some((c) => c.cmd.startsWith("credentials."))).toBe(false);
  });

  it("clears the stored proxy for a blank URL without any request", async () => {
    mount();
    await fill("   ", "someone", "pw");
    await userEvent.click(screen.getByRole("button", { name: "Confirm" }));
    expect(screen.getByRole("status").textContent).toBe("Custom proxy cleared.");
    expect(toasts.success).toEqual(["Custom proxy cleared."]);
    expect(sends()).toEqual([]);
    const s = AppSettingsStore.getState();
    expect([s.customProxyUrl, s.customProxyUsername, s.customProxyPassword]).toEqual(["", "", ""]);
    expect(bridge.calls.find((c) => c.cmd === "credentials.delete")?.args).toEqual({ name: "customProxyPassword" });
  });

  it("stores the values taken at Confirm even when the fields change during the test", async () => {
    let finish: (value: unknown) => void = () => {};
    reply = () => new Promise((resolve) => (finish = resolve));
    mount();
    await fill("http://127.0.0.1:3128", "al", "pw");
    await userEvent.click(screen.getByRole("button", { name: "Confirm" }));
    await userEvent.type(field("Custom proxy URL for requests"), "9");
    finish(answer(204));
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe(`Connected. ${host} responded with HTTP 204.`));
    expect(AppSettingsStore.getState().customProxyUrl).toBe("http://127.0.0.1:3128");
    expect(sends()).toHaveLength(1);
  });
});
