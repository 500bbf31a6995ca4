import { Spinner } from "@heroui/react";
import { formatElapsed } from "./response_view";

export function IdleHint() {
  return (
    <div className="absolute inset-0 flex flex-col items-center justify-center gap-2 text-pm-dim">
      <span aria-hidden className="text-5xl opacity-40">
        ↗
      </span>
      <p className="text-sm">
        Click <strong className="font-bold text-primary">Send</strong> to get a response.
      </p>
    </div>
  );
}

export function LoadingLayer({ elapsedMs }: { elapsedMs?: number }) {
  return (
    <div role="status" className="absolute inset-0 z-10 flex items-center justify-center gap-2 bg-pm-panel text-sm text-pm-muted">
      <Spinner size="sm" color="primary" aria-hidden />
      <span>{elapsedMs === undefined ? "Loading" : `Loading ${formatElapsed(elapsedMs)}`}</span>
    </div>
  );
}

export function CancelledLayer() {
  return (
    <div className="absolute inset-0 z-10 flex flex-col items-center justify-center gap-1 bg-pm-panel text-center">
      <span aria-hidden className="text-4xl text-pm-dim opacity-50">
        ⊘
      </span>
      <p className="text-sm font-semibold text-pm-text">Request cancelled</p>
      <p className="text-xs text-pm-muted">The request was stopped before a response was received.</p>
    </div>
  );
}
