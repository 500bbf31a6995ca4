import { createContext, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { Toaster, type ToasterProps } from "react-hot-toast";
import {
  applyTheme,
  readThemePreference,
  resolveTheme,
  saveThemePreference,
  watchSystemScheme,
  type ResolvedTheme,
  type ThemePreference,
} from "./theme";

export type ThemeContextValue = {
  preference: ThemePreference;
  setPreference(preference: ThemePreference): void;
  resolvedTheme: ResolvedTheme;
};

const ThemeContext = createContext<ThemeContextValue | null>(null);

const TOAST_MS = 2000;

export function toastOptions(theme: ResolvedTheme): ToasterProps["toastOptions"] {
  return {
    duration: TOAST_MS,
    success: { duration: TOAST_MS },
    error: { duration: TOAST_MS },
    loading: { duration: TOAST_MS },
    blank: { duration: TOAST_MS },
    custom: { duration: TOAST_MS },
    style: {
      overflowWrap: "anywhere",
      wordBreak: "break-word",
      borderRadius: "0.75rem",
      background: theme === "dark" ? "#181825" : "#ffffff",
      color: theme === "dark" ? "rgb(244 244 245)" : "rgb(24 24 27)",
    },
  };
}

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [preference, setPreferenceState] = useState<ThemePreference>(readThemePreference);
  const [resolvedTheme, setResolvedTheme] = useState<ResolvedTheme>(() => resolveTheme(preference));

  useEffect(() => {
    const follow = () => {
      const theme = resolveTheme(preference);
      applyTheme(theme);
      setResolvedTheme(theme);
    };
    follow();
    return preference === "system" ? watchSystemScheme(follow) : undefined;
  }, [preference]);

  const value = useMemo<ThemeContextValue>(
    () => ({
      preference,
      resolvedTheme,
      setPreference: (next) => {
        saveThemePreference(next);
        setPreferenceState(next);
      },
    }),
    [preference, resolvedTheme],
  );
  const options = useMemo(() => toastOptions(resolvedTheme), [resolvedTheme]);

  return (
    <ThemeContext.Provider value={value}>
      {children}
      <Toaster position="top-center" toastOptions={options} />
    </ThemeContext.Provider>
  );
}

export function useAppTheme(): ThemeContextValue {
  const value = useContext(ThemeContext);
  if (!value) throw new Error("useAppTheme must be used within ThemeProvider");
  return value;
}
