// The nine steps of the onboarding tour, each over one element marked with data-tour.
export type TourStep = { target: string; title: string; content: string };

export const tourSteps: readonly TourStep[] = [
  {
    target: '[data-tour="workspace-switcher"]',
    title: "Step 1 — Create a workspace",
    content:
      "Click here to create your first workspace. A workspace is a top-level container that holds all your projects and API collections. You can have multiple workspaces and switch between them any time.",
  },
  {
    target: '[data-tour="new-project-btn"]',
    title: "Step 2 — Create a project",
    content:
      "Click the + button to create a project inside your workspace. A project groups related API folders and requests together — think of it as a service or micro-app.",
  },
  {
    target: '[data-tour="sidebar-tree"]',
    title: "Step 3 — Add a folder & a request",
    content:
      "Right-click (or hover to reveal ···) a project to add a folder. Then right-click the folder to add a request. Folders help you organise endpoints by feature or resource.",
  },
  {
    target: '[data-tour="request-bar"]',
    title: "Step 4 — Send your first request",
    content:
      "Select an HTTP method, type or paste a URL, and press Send (or Ctrl+Enter). Use the Params tab for query strings and the Body tab for JSON or form payloads.",
  },
  {
    target: '[data-tour="environments-btn"]',
    title: "Environments & variables",
    content:
      "In the workspace toolbar below the header, open Environments to define variables per environment (dev, staging, prod). Use {{VAR_NAME}} anywhere in URL, headers, or body.",
  },
  {
    target: '[data-tour="export-docs-btn"]',
    title: "Generate documentation",
    content:
      "Still in that same toolbar — next to Environments — click Generate docs to export shareable HTML documentation from your workspace tree.",
  },
  {
    target: '[data-tour="auto-request-btn"]',
    title: "Auto request",
    content:
      "In the top header, use the lightning icon to run every request in a folder or project sequentially — great for smoke-testing a whole API surface.",
  },
  {
    target: '[data-tour="realtime-status-btn"]',
    title: "Live sync status",
    content:
      "The Live chip shows your realtime socket connection. If it turns red, click Reconnect to restore live updates without reloading the app.",
  },
  {
    target: '[data-tour="account-menu"]',
    title: "Account & settings",
    content:
      "Profile info, proxy config, request logs, appearance, and app updates all live under Settings. You can also restart this tour from Settings → Help.",
  },
];
