import { HttpStatusBadge } from "./HttpStatusBadge";
import { formatResponseSize, formatResponseTime } from "./response_view";

type ResponseMetaProps = { status: number; statusText: string; timeMs: number; sizeBytes: number; compact?: boolean };

export function ResponseMeta({ status, statusText, timeMs, sizeBytes, compact = false }: ResponseMetaProps) {
  return (
    <div className={`pm-response-meta ${compact ? "pm-response-meta--compact" : ""}`}>
      <HttpStatusBadge status={status} statusText={statusText} compact={compact} />
      <span className="pm-response-meta-chip" aria-label="Response time">
        {formatResponseTime(timeMs)}
      </span>
      <span className="pm-response-meta-chip" aria-label="Response size">
        {formatResponseSize(sizeBytes)}
      </span>
    </div>
  );
}
