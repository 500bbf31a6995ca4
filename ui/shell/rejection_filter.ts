// Unhandled promise rejections that are expected and must not reach the console or the
// error reports: cancelled calls, and the shell refusing its own window-destroy step
// after the close guard let a close through.

export function rejectionText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  if (reason === undefined || reason === null) return "";
  return String(reason);
}

export function isExpectedRejection(reason: unknown): boolean {
  const text = rejectionText(reason);
  if (text === "Canceled") return true;
  if (reason instanceof Error && reason.name === "Canceled") return true;
  return text.includes("not allowed by ACL") && (text.includes("window") || text.includes("destroy"));
}

export function installRejectionFilter(target: Window = window): () => void {
  const listener = (event: PromiseRejectionEvent) => {
    if (isExpectedRejection(event.reason)) event.preventDefault();
  };
  target.addEventListener("unhandledrejection", listener);
  return () => target.removeEventListener("unhandledrejection", listener);
}
