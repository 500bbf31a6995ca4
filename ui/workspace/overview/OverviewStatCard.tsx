// One statistic of the workspace overview.
import type { LucideIcon } from "lucide-react";

export type OverviewStatCardProps = { label: string; value: number; icon: LucideIcon; tint?: string };

export function OverviewStatCard({ label, value, icon: Icon, tint }: OverviewStatCardProps) {
  // Without a tint the card takes the accent colour; a tint's icon ground is the tint at about 12 %.
  const color = tint ?? "var(--pm-orange)";
  const ground = tint ? `${tint}1f` : "color-mix(in srgb, var(--pm-orange) 12%, transparent)";
  return (
    <div role="group" aria-label={label} className="flex items-center gap-3 rounded-lg border border-pm-border bg-pm-panel p-3">
      <span className="flex h-9 w-9 items-center justify-center rounded-md" style={{ background: ground, color }}>
        <Icon size={18} aria-hidden />
      </span>
      <span className="flex flex-col">
        <span className="text-lg font-semibold text-pm-text">{value}</span>
        <span className="text-xs text-pm-muted">{label}</span>
      </span>
    </div>
  );
}
