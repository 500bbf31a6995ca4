import { Monitor, Moon, Sun } from "lucide-react";
import { useAppTheme } from "../ThemeProvider";
import type { ThemePreference } from "../theme";
import { APPEARANCE_CARDS, currentThemeText } from "./appearance_cards";
import { ThemePreviewArt } from "./ThemePreviewArt";

const ICONS: Record<ThemePreference, typeof Sun> = { light: Sun, dark: Moon, system: Monitor };

export function AppearanceSettings() {
  const { preference, resolvedTheme, setPreference } = useAppTheme();
  return (
    <div className="flex flex-col gap-3">
      <div>
        <p className="text-[11px] font-semibold uppercase text-pm-dim">Appearance</p>
        <p className="text-[12px] text-pm-muted">
          Currently using <span className="font-semibold text-pm-text">{currentThemeText(preference, resolvedTheme)}</span>.
        </p>
      </div>
      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
        {APPEARANCE_CARDS.map((card) => {
          const Icon = ICONS[card.theme];
          const isCurrent = card.theme === preference;
          return (
            <button
              key={card.theme}
              type="button"
              aria-pressed={isCurrent}
              data-active={isCurrent}
              onClick={() => setPreference(card.theme)}
              className={`flex items-center gap-3 rounded-lg border p-2.5 text-left transition-colors ${
                isCurrent ? "border-pm-orange bg-primary-50" : "border-pm-border bg-pm-bg-3 hover:border-pm-border-strong"
              }`}
            >
              <ThemePreviewArt colours={card.preview} />
              <span className="flex min-w-0 flex-col">
                <span className="flex items-center gap-1.5 text-[13px] font-semibold text-pm-text">
                  <Icon size={14} className="text-pm-orange" aria-hidden />
                  {card.title}
                </span>
                <span className="text-[11px] text-pm-muted">{card.description}</span>
              </span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
