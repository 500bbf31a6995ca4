import { afterEach, describe, expect, it, vi } from "vitest";

async function settingsWith(env: Record<string, string>) {
  vi.resetModules();
  for (const [name, value] of Object.entries(env)) vi.stubEnv(name, value);
  return import("./build_settings");
}

afterEach(() => vi.unstubAllEnvs());

describe("live-sync build settings", () => {
  it.each([
    [{ VITE_SERVICE_API_BASE_URL: "https://api.example.test/api/users", VITE_LIVE_SYNC_HOST: "" }, "api.example.test", 80, false],
    [{ VITE_SERVICE_API_BASE_URL: "https://api.example.test/api/users", VITE_LIVE_SYNC_HOST: "ws.example.test" }, "ws.example.test", 80, false],
    [{ VITE_SERVICE_API_BASE_URL: "", VITE_LIVE_SYNC_HOST: "", VITE_LIVE_SYNC_PORT: "6001", VITE_LIVE_SYNC_TLS: "true" }, "", 6001, true],
    [{ VITE_SERVICE_API_BASE_URL: "not a url", VITE_LIVE_SYNC_HOST: "", VITE_LIVE_SYNC_PORT: "99999" }, "", 80, false],
  ])("%j gives host %j, port %j, TLS %j", async (env, host, port, tls) => {
    const settings = await settingsWith({ VITE_LIVE_SYNC_PORT: "", VITE_LIVE_SYNC_TLS: "", ...env });
    expect([settings.liveSyncHost, settings.liveSyncPort, settings.liveSyncUseTls]).toEqual([host, port, tls]);
  });
});
