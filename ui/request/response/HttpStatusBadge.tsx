import { statusClass } from "../http_status";

export type HttpStatusBadgeProps = {
  status: number;
  statusText?: string;
  variant?: "response" | "tree";
  compact?: boolean;
  className?: string;
  title?: string;
};

/** The tooltip: the given title, else "HTTP <code> <text>", else "HTTP <code>", else none. */
export function statusBadgeTitle(status: number, statusText = "", title?: string): string | undefined {
  if (title) return title;
  const text = statusText.trim();
  if (text) return `HTTP ${status} ${text}`;
  if (status > 0) return `HTTP ${status}`;
  return undefined;
}

export function HttpStatusBadge({ status, statusText = "", variant = "response", compact = false, className, title }: HttpStatusBadgeProps) {
  const code = status > 0 ? String(status) : "—";
  const phrase = statusText.trim();
  const classes = [
    "pm-http-status",
    variant === "tree" ? "pm-http-status--tree" : "pm-http-status--response",
    compact ? "is-compact" : "",
    className ?? "",
  ].join(" ");
  return (
    <span className={classes} data-kind={statusClass(status)} title={statusBadgeTitle(status, statusText, title)}>
      {variant === "tree" ? (
        code
      ) : (
        <>
          <span className="pm-http-status__code">{code}</span>
          {!compact && phrase ? <span className="pm-http-status__phrase">{phrase}</span> : null}
        </>
      )}
    </span>
  );
}
