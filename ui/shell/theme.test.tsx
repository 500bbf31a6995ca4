import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { act, render, screen } from "@testing-library/react";
import { HeroUIProvider } from "@heroui/react";
import { applyStoredTheme, readThemePreference, resolveTheme, THEME_KEY, type ThemePreference } from "./theme";
import { ThemeProvider, toastOptions, useAppTheme } from "./ThemeProvider";
import { ThemeMenu } from "./ThemeMenu";

// A controllable "(prefers-color-scheme: dark)".
let systemDark = false;
const listeners = new Set<() => void>();
function setSystemDark(dark: boolean) {
  systemDark = dark;
  for (const l of [...listeners]) l();
}
beforeEach(() => {
  systemDark = false;
  listeners.clear();
  localStorage.clear();
  document.documentElement.className = "";
  window.matchMedia = ((query: string) => ({
    get matches() {
      return query === "(prefers-color-scheme: dark)" && systemDark;
    },
    media: query,
    addEventListener: (_: string, l: () => void) => listeners.add(l),
    removeEventListener: (_: string, l: () => void) => listeners.delete(l),
  })) as unknown as typeof window.matchMedia;
});
afterEach(() => localStorage.clear());

describe("theme resolution", () => {
  it.each([
    [null, false, "system", "light"],
    [null, true, "system", "dark"],
    ["light", true, "light", "light"],
    ["dark", false, "dark", "dark"],
    ["Dark", true, "system", "dark"],
    ["auto", false, "system", "light"],
  ])("stored %s on a dark system %s reads as %s and resolves to %s", (stored, dark, preference, resolved) => {
    if (stored !== null) localStorage.setItem(THEME_KEY, stored);
    systemDark = dark;
    expect(readThemePreference()).toBe(preference);
    expect(resolveTheme(preference as ThemePreference)).toBe(resolved);
    applyStoredTheme();
    expect(document.documentElement.classList.contains("dark")).toBe(resolved === "dark");
    expect(document.documentElement.style.colorScheme).toBe(resolved);
  });
});

function Probe() {
  const { preference, resolvedTheme } = useAppTheme();
  return <p data-testid="probe">{`${preference}/${resolvedTheme}`}</p>;
}

describe("ThemeProvider", () => {
  it("follows the system live only while the preference is system", () => {
    let api: ReturnType<typeof useAppTheme> | undefined;
    function Grab() {
      api = useAppTheme();
      return null;
    }
    render(
      <ThemeProvider>
        <Probe />
        <Grab />
      </ThemeProvider>,
    );
    expect(screen.getByTestId("probe").textContent).toBe("system/light");
    act(() => setSystemDark(true));
    expect(screen.getByTestId("probe").textContent).toBe("system/dark");
    expect(document.documentElement.classList.contains("dark")).toBe(true);

    act(() => api!.setPreference("light"));
    expect(localStorage.getItem(THEME_KEY)).toBe("light");
    act(() => setSystemDark(false));
    act(() => setSystemDark(true));
    expect(screen.getByTestId("probe").textContent).toBe("light/light");
    expect(document.documentElement.classList.contains("dark")).toBe(false);
  });

  it("refuses use outside the provider", () => {
    const quiet = console.error;
    console.error = () => {};
    try {
      expect(() => render(<Probe />)).toThrow("useAppTheme must be used within ThemeProvider");
    } finally {
      console.error = quiet;
    }
  });

  it.each([
    [null, true, "Theme: System (dark)"],
    [null, false, "Theme: System (light)"],
    ["light", true, "Theme: Light (light)"],
    ["dark", false, "Theme: Dark (dark)"],
  ])("labels the menu button for stored %s on a dark system %s: %s", (stored, dark, label) => {
    if (stored !== null) localStorage.setItem(THEME_KEY, stored);
    systemDark = dark;
    render(
      <HeroUIProvider>
        <ThemeProvider>
          <ThemeMenu />
        </ThemeProvider>
      </HeroUIProvider>,
    );
    expect(screen.getByRole("button", { name: label })).toBeTruthy();
  });

  it.each([
    ["light", "#ffffff", "rgb(24 24 27)"],
    ["dark", "#181825", "rgb(244 244 245)"],
  ] as const)("gives %s toasts their colours and a 2 s life", (theme, background, color) => {
    const options = toastOptions(theme)!;
    expect(options.style).toMatchObject({ background, color, borderRadius: "0.75rem" });
    for (const kind of ["success", "error", "loading", "blank", "custom"] as const) {
      expect(options[kind]?.duration).toBe(2000);
    }
  });
});
