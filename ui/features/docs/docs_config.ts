// The customisation of one documentation export, its defaults and the wizard's steps.

export type DocsConfig = {
  projectName: string;
  tagline: string;
  logoText: string;
  /** A data: URL of an image, or empty. */
  logoFile: string;
  accentColor: string;
  baseUrl: string;
  heroTitle: string;
  heroDescription: string;
  showIntro: boolean;
  showEndpoints: boolean;
  showEnvVars: boolean;
  showAuth: boolean;
  showLiveTest: boolean;
};

export const defaultAccentColor = "#ff6200";

export const defaultDocsConfig: DocsConfig = {
  projectName: "API Documentation",
  tagline: "REST API v1.0",
  logoText: "A",
  logoFile: "",
  accentColor: defaultAccentColor,
  baseUrl: "",
  heroTitle: "The API docs your team deserves",
  heroDescription: "Interactive, customizable documentation from your API collection.",
  showIntro: true,
  showEndpoints: true,
  showEnvVars: true,
  showAuth: true,
  showLiveTest: false,
};

export const accentSwatches = [
  "#ff6200",
  "#3b82f6",
  "#10b981",
  "#8b5cf6",
  "#ef4444",
  "#f59e0b",
  "#ec4899",
  "#06b6d4",
] as const;

export type DocsStepKey = "select" | "brand" | "preview";
export type DocsWizardStep = DocsStepKey | "done";

export const docsWizardSteps: readonly { key: DocsStepKey; label: string; icon: "layers" | "palette" | "eye" }[] = [
  { key: "select", label: "Select Project", icon: "layers" },
  { key: "brand", label: "Customize", icon: "palette" },
  { key: "preview", label: "Preview", icon: "eye" },
];

const HEX_COLOUR = /^#[0-9a-fA-F]{6}$/;
const IMAGE_DATA_URL = /^data:image\/[a-zA-Z0-9.+-]+(;[a-zA-Z0-9=.+-]+)*,[^\s"'<>`]*$/;

/** The accent as the page may carry it: "#" and six hex digits, else the default. */
export function safeAccentColor(value: string): string {
  return HEX_COLOUR.test(value) ? value : defaultAccentColor;
}

/** The logo as the page may carry it: an image data: URL, else none. */
export function safeLogoDataUrl(value: string): string {
  return IMAGE_DATA_URL.test(value) ? value : "";
}
