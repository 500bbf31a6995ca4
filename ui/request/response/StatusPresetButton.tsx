import { statusClass, statusTextFor } from "../http_status";

type StatusPresetButtonProps = { code: number; active: boolean; onPress: () => void };

export function StatusPresetButton({ code, active, onPress }: StatusPresetButtonProps) {
  const phrase = statusTextFor(code);
  return (
    <button
      type="button"
      aria-label={phrase ? `Set status ${code} ${phrase}` : `Set status ${code}`}
      aria-pressed={active}
      title={phrase || undefined}
      onClick={onPress}
      data-kind={statusClass(code)}
      className={`pm-http-status pm-http-status--preset ${active ? "is-active" : "text-pm-dim hover:text-pm-muted"}`}
    >
      {code}
    </button>
  );
}
