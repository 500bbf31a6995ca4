// The look of a target or source button: accent border, soft accent fill and accent text
// when selected; a plain border and muted text otherwise.
export function choiceButtonClass(selected: boolean): string {
  const base = "h-7 rounded-md border px-2.5 text-xs font-medium transition-colors disabled:cursor-not-allowed disabled:opacity-40";
  return selected
    ? `${base} border-pm-orange bg-primary-50 text-pm-orange`
    : `${base} border-pm-border text-pm-muted hover:text-pm-text`;
}
