// Stands in for the toasts module and keeps the texts it was asked to show, for a test
// to read: vi.mock("…/shell/toasts", () => import("…/shell/testing/recorded_toasts")).
export const toasts = { success: [] as string[], error: [] as string[] };

export function success(text: string): void {
  toasts.success.push(text);
}

export function error(text: string): void {
  toasts.error.push(text);
}

export function clearToasts(): void {
  toasts.success.length = 0;
  toasts.error.length = 0;
}
