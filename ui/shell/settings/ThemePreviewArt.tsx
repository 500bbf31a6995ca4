import type { PreviewColours } from "./appearance_cards";

const W = 56;
const H = 40;

/** A tiny picture of the workspace in a theme's colours; none given: half dark, half light. */
export function ThemePreviewArt({ colours }: { colours: PreviewColours | null }) {
  return (
    <svg aria-hidden width={W} height={H} viewBox={`0 0 ${W} ${H}`} className="shrink-0 rounded border border-pm-border">
      {colours ? <ThemeArt c={colours} /> : <SystemArt />}
    </svg>
  );
}

function ThemeArt({ c }: { c: PreviewColours }) {
  return (
    <>
      <rect x="0" y="0" width={W} height={H} rx="4" fill={c.editor} />
      <rect x="0" y="0" width="14" height={H} fill={c.sidebar} />
      <rect x="0" y="0" width={W} height="2" fill={c.accent} />
      <circle cx="5" cy="7" r="2" fill={c.accent} />
      <rect x="3" y="12" width="8" height="1.5" rx="0.75" fill={c.text} opacity="0.25" />
      <rect x="3" y="16" width="6" height="1.5" rx="0.75" fill={c.text} opacity="0.25" />
      <rect x="18" y="8" width="30" height="2" rx="1" fill={c.text} opacity="0.7" />
      <rect x="18" y="14" width="24" height="2" rx="1" fill={c.text} opacity="0.45" />
      <rect x="18" y="20" width="28" height="2" rx="1" fill={c.accent} />
      <rect x="18" y="26" width="18" height="2" rx="1" fill={c.text} opacity="0.45" />
    </>
  );
}

function SystemArt() {
  const half = W / 2;
  return (
    <>
      <rect x="0" y="0" width={half} height={H} fill="#121212" />
      <rect x="0" y="0" width={half} height="2" fill="#ff6c37" />
      <rect x="4" y="10" width="16" height="2" rx="1" fill="#ffffff" opacity="0.3" />
      <rect x="4" y="16" width="10" height="2" rx="1" fill="#ff6c37" opacity="0.8" />
      <rect x={half} y="0" width={half} height={H} fill="#ffffff" />
      <rect x={half} y="0" width={half} height="2" fill="#ff6c37" />
      <rect x={half + 4} y="10" width="16" height="2" rx="1" fill="#000000" opacity="0.2" />
      <rect x={half + 4} y="16" width="10" height="2" rx="1" fill="#ff6c37" opacity="0.8" />
    </>
  );
}
