import { OctagonAlert, WifiOff } from "lucide-react";
import { methodClassName } from "../editor_request";
import { errorCardKind, errorCardTexts } from "./response_view";

type ResponseErrorCardProps = {
  message: string;
  failedRequest: { method: string; url: string } | null | undefined;
  compact?: boolean;
};

export function ResponseErrorCard({ message, failedRequest, compact = false }: ResponseErrorCardProps) {
  const kind = errorCardKind(message);
  const texts = errorCardTexts[kind];
  const Icon = kind === "environment" ? OctagonAlert : WifiOff;
  const method = (failedRequest?.method ?? "").toUpperCase();
  const url = failedRequest?.url ?? "";
  return (
    <section aria-label={texts.heading} className={`pm-response-error-card w-full max-w-2xl overflow-hidden rounded-2xl ${compact ? "" : "mx-4"}`}>
      <div className="pm-response-error-streak" aria-hidden />
      <div className={`flex gap-4 ${compact ? "p-3" : "p-5"}`}>
        <div className="pm-response-error-icon relative flex h-11 w-11 shrink-0 items-center justify-center">
          <Icon aria-hidden size={20} className={kind === "environment" ? "text-primary" : "text-danger"} />
          <span aria-hidden className="absolute -right-0.5 -top-0.5 h-2 w-2 rounded-full bg-pm-orange" />
        </div>
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-2">
            <span className="pm-response-error-badge">{texts.badge}</span>
            <span className="text-[11px] text-pm-dim">Error</span>
          </div>
          <h3 className="mt-1 text-[15px] font-bold text-pm-text">{texts.heading}</h3>
          <p className="mt-0.5 text-xs text-pm-muted">{texts.hint}</p>
        </div>
      </div>
      <div className={compact ? "px-3 pb-3" : "px-5 pb-4"}>
        <div className="mb-2 flex items-center gap-2 text-[10px] font-semibold uppercase tracking-widest text-pm-muted">
          <span aria-hidden className="h-px flex-1 bg-gradient-to-r from-transparent to-pm-orange" />
          Details
          <span aria-hidden className="h-px flex-1 bg-gradient-to-l from-transparent to-pm-orange" />
        </div>
        <div className="pm-response-error-terminal p-3">
          <pre className="whitespace-pre-wrap break-words font-mono text-xs text-danger">{message}</pre>
        </div>
      </div>
      <footer className={`pm-response-error-footer flex min-w-0 items-center gap-2 font-mono text-xs ${compact ? "px-3 py-2" : "px-5 py-2.5"}`}>
        <span className={`font-bold ${methodClassName(method || "GET")}`}>{method}</span>
        <span aria-hidden className="text-pm-dim">→</span>
        <span className="min-w-0 truncate text-pm-muted" title={url || undefined}>
          {url || "No URL"}
        </span>
      </footer>
    </section>
  );
}
