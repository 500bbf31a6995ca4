import { afterEach, describe, expect, it, vi } from "vitest";
import type { AppVersion } from "../../service/records";
import { installFakeBridge } from "../../shell/guards/fake_bridge";
import {
  detectPlatform,
  downloadInstaller,
  INSECURE_INSTALLER_URL,
  installerFileName,
  isSecureInstallerUrl,
  releaseDownloadUrl,
} from "./release_download";

describe("installerFileName", () => {
  it.each([
    ["https://cdn.example.test/r/My%20App.dmg?sig=1#x", "My App.dmg"],
    ["https://cdn.example.test/r/", "kobu-setup"],
    ["not a url", "kobu-setup"],
    ["https://cdn.example.test/r/bad%E0%A4%A", "kobu-setup"],
    ["https://cdn.example.test/r/..%2F..%2F.bashrc", "kobu-setup"],
    ["https://cdn.example.test/r/a%2Fb%5Cc.exe", "a_b_c.exe"],
    ["https://cdn.example.test/r/%2E%2E", "kobu-setup"],
    ["https://cdn.example.test/r/.hidden.AppImage", "kobu-setup"],
    ["https://cdn.example.test/r/x%00y%0A.deb", "x_y_.deb"],
    ["https://cdn.example.test/r/Kobu_1.2.0_amd64.deb", "Kobu_1.2.0_amd64.deb"],
  ])("%s is saved as %j", (url, want) => {
    expect(installerFileName(url)).toBe(want);
  });
});

describe("isSecureInstallerUrl", () => {
  it.each([
    ["https://cdn.example.test/K.dmg", false, true],
    ["HTTPS://cdn.example.test/K.dmg", false, true],
    ["http://cdn.example.test/K.dmg", false, false],
    ["http://127.0.0.1:9/K.dmg", false, false],
    ["http://127.0.0.1:9/K.dmg", true, true],
    ["http://localhost:9/K.dmg", true, true],
    ["http://[::1]:9/K.dmg", true, true],
    ["http://127.0.0.1.cdn.example.test/K.dmg", true, false],
    ["http://cdn.example.test/K.dmg", true, false],
    ["ftp://127.0.0.1/K.dmg", true, false],
    ["not a url", true, false],
  ])("%s (loopback http allowed: %s) is %s", (url, allow, want) => {
    expect(isSecureInstallerUrl(url, allow)).toBe(want);
  });
});

describe("releaseDownloadUrl", () => {
  const base = "https://svc.example.test:8443/api/users/";
  it.each<[string, AppVersion, "windows" | "mac" | "linux", string]>([
    ["relative path on macOS", { version: "1", status: "", macos_url: "downloads/app.dmg" }, "mac", "https://svc.example.test:8443/downloads/app.dmg"],
    ["no Windows entry", { version: "1", status: "", macos_url: "downloads/app.dmg" }, "windows", ""],
    ["first non-empty key", { version: "1", status: "", windows_url: " ", windowsUrl: " https://cdn.test/a.exe " }, "windows", "https://cdn.test/a.exe"],
    ["absolute path kept", { version: "1", status: "", linux_url: "/files/a.deb" }, "linux", "https://svc.example.test:8443/files/a.deb"],
    ["absolute URL unchanged", { version: "1", status: "", linuxUrl: "HTTPS://cdn.test/a.AppImage" }, "linux", "HTTPS://cdn.test/a.AppImage"],
  ])("%s", (_name, release, platform, want) => {
    expect(releaseDownloadUrl(release, platform, base)).toBe(want);
  });
});

describe("detectPlatform", () => {
  it.each([
    [{ userAgent: "Mozilla/5.0 (Windows NT 10.0)", platform: "Win32" }, "windows"],
    [{ userAgent: "Mozilla/5.0 (Macintosh)", platform: "MacIntel" }, "mac"],
    [{ userAgent: "Mozilla/5.0 (X11; Linux x86_64)", platform: "Linux x86_64" }, "linux"],
    [undefined, "linux"],
  ])("%j is %s", (nav, want) => {
    expect(detectPlatform(nav)).toBe(want);
  });
});

describe("downloadInstaller", () => {
  let bridge: ReturnType<typeof installFakeBridge> | null = null;
  afterEach(() => bridge?.remove());

  it.each([
    ["   ", "No download URL"],
    ["http://cdn.example.test/Kobu.dmg", INSECURE_INSTALLER_URL],
    ["ftp://cdn.example.test/Kobu.dmg", INSECURE_INSTALLER_URL],
  ])("refuses %j before any download", async (url, message) => {
    bridge = installFakeBridge();
    await expect(downloadInstaller(url, () => {})).rejects.toThrow(message);
    expect(bridge.commands()).toEqual([]);
  });

  it("saves into the Downloads folder under the sanitised name", async () => {
    bridge = installFakeBridge({
      "path.resolve_directory": () => "/home/u/Downloads",
      "path.join": (args) => (args.paths as string[]).join("/"),
      download_release: () => 12,
    });
    const path = await downloadInstaller("https://cdn.example.test/r/..%2Fx.deb", () => {});
    expect(path).toBe("/home/u/Downloads/kobu-setup");
    const call = bridge.calls.find((c) => c.cmd === "download_release");
    expect(call?.args).toMatchObject({ url: "https://cdn.example.test/r/..%2Fx.deb", destPath: "/home/u/Downloads/kobu-setup" });
  });

  it.each([
    ["Download failed (404 Not Found)", "Download failed (404 Not Found)"],
    ["Save error: No such file or directory (os error 2)", "Could not download from update server. Save error: No such file or directory (os error 2)"],
  ])("a back-end refusal %j reads %j", async (refusal, message) => {
    bridge = installFakeBridge({
      "path.resolve_directory": () => "/home/u/Downloads",
      "path.join": (args) => (args.paths as string[]).join("/"),
      download_release: () => {
        throw refusal;
      },
    });
    await expect(downloadInstaller("https://cdn.example.test/a.deb", () => {})).rejects.toThrow(message);
  });
});

describe("downloadInstaller in a plain browser", () => {
  afterEach(() => vi.unstubAllGlobals());

  function stubDownload(response: Response) {
    vi.stubGlobal("fetch", vi.fn(async () => response));
    const names: string[] = [];
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    URL.createObjectURL = vi.fn(() => "blob:installer");
    URL.revokeObjectURL = vi.fn();
    return { names, restore: () => click.mockRestore() };
  }

  it("reports each chunk and hands the joined file to the browser under its decoded name", async () => {
    const chunks = [new Uint8Array(30), new Uint8Array(70)];
    const body = new ReadableStream<Uint8Array>({
      start(controller) {
        chunks.forEach((c) => controller.enqueue(c));
        controller.close();
      },
    });
    const stub = stubDownload(new Response(body, { status: 200, headers: { "Content-Length": "100" } }));
    const seen: unknown[] = [];
    const path = await downloadInstaller("https://cdn.example.test/r/My%20App.dmg", (p) => seen.push(p));
    stub.restore();
    expect(path).toBeNull();
    expect(seen).toEqual([
      { loaded: 0, total: 0, percent: 0 },
      { loaded: 30, total: 100, percent: 30 },
      { loaded: 100, total: 100, percent: 100 },
      { loaded: 100, total: 100, percent: 100 },
    ]);
    expect(stub.names).toEqual(["My App.dmg"]);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:installer");
  });

  it("refuses an answer outside 200 to 299 with its status", async () => {
    const stub = stubDownload(new Response("gone", { status: 404 }));
    await expect(downloadInstaller("https://cdn.example.test/a.dmg", () => {})).rejects.toThrow("Download failed (404)");
    stub.restore();
    expect(stub.names).toEqual([]);
  });
});
