// The one place where build-time settings enter the front end. Each value comes from a
// Vite environment variable (ui/.env.<mode>); nothing else reads import.meta.env.

const env = import.meta.env as Record<string, string | undefined>;

function text(name: string, fallback = ""): string {
  const value = env[name];
  return typeof value === "string" ? value.trim() : fallback;
}

function flag(name: string, fallback: boolean): boolean {
  const value = text(name).toLowerCase();
  if (value === "true" || value === "1") return true;
  if (value === "false" || value === "0") return false;
  return fallback;
}

function port(name: string, fallback: number): number {
  const value = Number.parseInt(text(name), 10);
  return Number.isInteger(value) && value > 0 && value < 65536 ? value : fallback;
}

/** Scheme, service host and "/api/users"; every service path is appended to it. */
export const serviceApiBaseUrl: string = text("VITE_SERVICE_API_BASE_URL").replace(/\/+$/, "");

function hostOf(url: string): string {
  try {
    return new URL(url).hostname;
  } catch {
    return "";
  }
}

/** Blank: the service API's host. */
export const liveSyncHost: string = text("VITE_LIVE_SYNC_HOST") || hostOf(serviceApiBaseUrl);
export const liveSyncPort: number = port("VITE_LIVE_SYNC_PORT", 80);
export const liveSyncUseTls: boolean = flag("VITE_LIVE_SYNC_TLS", false);
export const liveSyncAppKey: string = text("VITE_LIVE_SYNC_APP_KEY");
export const channelAuthUrl: string =
  text("VITE_CHANNEL_AUTH_URL") || `${serviceApiBaseUrl}/broadcasting/auth`;

/** Empty: error reporting stays off. */
export const errorReportingDsn: string = text("VITE_ERROR_REPORTING_DSN");
export const proxyTestUrl: string = text("VITE_PROXY_TEST_URL");
export const mcpEndpointUrl: string = text("VITE_MCP_ENDPOINT_URL");
export const ipEchoUrl: string = text("VITE_IP_ECHO_URL");
export const updateUrl: string = text("VITE_UPDATE_URL");
/** Test builds only: an installer from this machine may come over plain http (a local release server). */
export const installerLoopbackHttp: boolean = flag("VITE_INSTALLER_LOOPBACK_HTTP", false);
/** Where the code editor's files are loaded from, relative to the page; empty: the copy built in. */
export const codeEditorBaseUrl: string = text("VITE_CODE_EDITOR_BASE_URL");
/** The web-font service the generated documentation page links its two fonts from; empty: none. */
export const docsWebFontBaseUrl: string = text("VITE_DOCS_WEB_FONT_URL");
