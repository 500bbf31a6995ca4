// The generated documentation page: one standalone HTML file with its own style sheet,
// script and data. Only a web-font style sheet may come from outside, and the page looks
// the same in the fallback fonts without it.
import type { Project } from "../../service/records";
import { docsWebFontBaseUrl } from "../../shell/build_settings";
import { type DocsConfig, safeAccentColor, safeLogoDataUrl } from "./docs_config";
import { adjustHexColor, buildDocumentationModel, type DocumentationModel } from "./documentation_model";
import pageScript from "./page_script.js?raw";
import pageStyle from "./page_style.css?raw";

export function escapeHtml(text: string): string {
  return text
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/'/g, "&#39;");
}

/** JSON that no text of the model can break out of a script element with. */
export function scriptSafeJson(value: unknown, indent?: number): string {
  return JSON.stringify(value, null, indent)
    .replace(/</g, "\\u003c")
    .replace(/>/g, "\\u003e")
    .replace(/&/g, "\\u0026")
    .replace(/\u2028/g, "\\u2028")
    .replace(/\u2029/g, "\\u2029");
}

const FONT_FAMILIES = "family=IBM+Plex+Mono:wght@400;500;600&family=Inter:wght@300;400;500;600;700&display=swap";

/** The font service's origin and style-sheet address; none when the setting is empty or not https. */
export function webFontLink(baseUrl: string): { origin: string; href: string } | null {
  let url: URL;
  try {
    url = new URL(baseUrl);
  } catch {
    return null;
  }
  if (url.protocol !== "https:") return null;
  const path = url.pathname.replace(/\/+$/, "");
  return { origin: url.origin, href: `${url.origin}${path}/css2?${FONT_FAMILIES}` };
}

function contentSecurityPolicy(fontOrigin: string | null): string {
  // Scripts only from the page itself; test requests may go anywhere.
  return [
    "default-src 'none'",
    "script-src 'unsafe-inline'",
    `style-src 'unsafe-inline'${fontOrigin ? " " + fontOrigin : ""}`,
    `font-src ${fontOrigin ? "https:" : "'none'"}`,
    "img-src data:",
    "connect-src *",
    "base-uri 'none'",
    "form-action 'none'",
  ].join("; ");
}

const LOCK_16 =
  '<svg width="16" height="16" viewBox="0 0 24 24" fill="none" stroke="var(--a)" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true"><rect x="3" y="11" width="18" height="11" rx="2"/><path d="M7 11V7a5 5 0 0 1 10 0v4"/></svg>';
const LOCK_12 =
  '<svg width="12" height="12" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true"><rect x="3" y="11" width="18" height="11" rx="2"/><path d="M7 11V7a5 5 0 0 1 10 0v4"/></svg>';
const HOUSE_14 =
  '<svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true"><path d="M3 10.5 12 3l9 7.5"/><path d="M5 9.5V21h14V9.5"/></svg>';

function brandMark(config: DocsConfig): string {
  const logo = safeLogoDataUrl(config.logoFile);
  if (logo !== "") {
    return `<div class="brand-mark" style="background: transparent; box-shadow: none;"><img src="${escapeHtml(logo)}" alt="Logo" style="width: 100%; height: 100%; object-fit: contain; border-radius: var(--r);"></div>`;
  }
  const letter = Array.from(config.logoText)[0]?.toUpperCase() ?? "K";
  return `<div class="brand-mark">${escapeHtml(letter)}</div>`;
}

function pageFrame(config: DocsConfig): string {
  const brandName = config.projectName || "API";
  const authButton = config.showAuth
    ? `<button type="button" class="btn-auth" id="auth-trigger-btn" onclick="openAuthModal()">${LOCK_12} Authorize Key</button>`
    : "";
  const hero = config.showIntro
    ? `<div class="landing-hero">
            <div class="landing-tag" id="land-config-tag">Staging Gateway Active</div>
            <h1 class="landing-title" id="land-config-title">Welcome to API Portal</h1>
            <p class="landing-desc" id="land-config-desc">Loading dynamically generated environment specifications blueprint parameters...</p>
          </div>`
    : "";
  return `<div id="shell">
  <header id="topbar">
    <div class="brand" onclick="showView('landing')">
      ${brandMark(config)}
      <div class="brand-text"><div class="brand-name">${escapeHtml(brandName)}</div><div class="brand-tag">Powered Hub</div></div>
    </div>
    <div class="topbar-actions">
      ${authButton}
      <div class="project-meta"><div id="project-title">Loading Hub...</div><div id="project-version">v1.0.0</div></div>
    </div>
  </header>
  <div id="body">
    <aside id="sidebar">
      <div class="sb-search"><div class="sb-search-inner"><input type="text" id="api-search" placeholder="Filter endpoints..." aria-label="Filter endpoints" oninput="filterEndpoints()"></div></div>
      <div class="sb-tree">
        <div class="sb-welcome-link on" id="welcome-menu-item" onclick="showView('landing')">${HOUSE_14} Overview &amp; Gateway Config</div>
        <div id="sidebar-dynamic-tree"></div>
      </div>
      <div class="sb-footer">powered by <span>kobu</span> node</div>
    </aside>
    <main id="main">
      <div class="docs-container">
        <div class="landing-view" id="view-landing">
          ${hero}
          <div class="sw-sub-title">Gateway Infrastructure Deployments</div>
          <div class="config-grid" id="land-config-grid"></div>
          <div class="kobu-powered">System environment rendered securely via <span>kobu</span> core dynamic specification engine</div>
        </div>
        <div class="reference-view" id="view-reference">
          <div class="info-block"><h1 class="info-title" id="doc-main-title">API Reference Suite</h1><p class="info-desc" id="doc-main-desc">Specifications model blueprint schema explorer logs.</p></div>
          <div id="swagger-sections-wrapper"></div>
          <div class="kobu-powered">Specifications endpoint structural log explorer powered by <span>kobu</span></div>
        </div>
      </div>
    </main>
  </div>
</div>`;
}

const AUTH_DIALOG = `<div class="modal-overlay" id="auth-modal">
  <div class="modal" role="dialog" aria-label="Configure Bearer Authentication Node">
    <div class="modal-hd">${LOCK_16} Configure Bearer Authentication Node</div>
    <div class="modal-desc">Set global token authorization value. Your token will automatically inject into test request staging fetch blocks.</div>
    <input type="text" class="modal-input" id="auth-token-input" aria-label="Bearer token" autocomplete="off" placeholder="Bearer eyJhbGciOiJIUzI1NiIsInR5cCI6...">
    <div class="modal-ft"><button type="button" class="btn-mdl close" onclick="closeAuthModal()">Cancel</button><button type="button" class="btn-mdl save" onclick="saveAuthToken()">Authorize Core</button></div>
  </div>
</div>`;

export type PageOptions = { liveTest: boolean };

/** The page text for a model already built; `buildDocumentationHtml` is the usual way in. */
export function documentationPage(model: DocumentationModel, config: DocsConfig, fontBaseUrl: string = docsWebFontBaseUrl): string {
  const accent = safeAccentColor(config.accentColor);
  const light = adjustHexColor(accent, 26);
  const font = webFontLink(fontBaseUrl);
  const fontLinks = font
    ? `<link rel="preconnect" href="${escapeHtml(font.origin)}">
<link rel="stylesheet" href="${escapeHtml(font.href)}">
`
    : "";
  const options: PageOptions = { liveTest: config.showLiveTest };
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<meta http-equiv="Content-Security-Policy" content="${escapeHtml(contentSecurityPolicy(font?.origin ?? null))}">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title id="page-title">${escapeHtml(config.projectName)} API Explorer</title>
${fontLinks}<style>
:root{--a:${accent};--a-l:${light};--a-bg:${accent}10;--a-brd:${accent}30}
${pageStyle}</style>
</head>
<body>
${pageFrame(config)}
${AUTH_DIALOG}
<script>
const kobuMockData = ${scriptSafeJson(model, 2)};
let globalBearerToken = "";
const kobuPageOptions = ${scriptSafeJson(options)};
${pageScript}</script>
</body>
</html>
`;
}

export function buildDocumentationHtml(project: Project, config: DocsConfig): string {
  return documentationPage(buildDocumentationModel(project, config), config);
}
