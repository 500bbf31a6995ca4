// Applies the saved theme while the page is parsed, before its first frame is painted;
// the main script is a module and runs only after that. Same rule as shell/theme.ts:
// "light" and "dark" as stored, anything else follows the system.
(function () {
  try {
    var preference = window.localStorage.getItem("kobu-theme");
    var dark =
      preference === "dark" ||
      (preference !== "light" &&
        typeof window.matchMedia === "function" &&
        window.matchMedia("(prefers-color-scheme: dark)").matches);
    var root = document.documentElement;
    root.classList.toggle("dark", dark);
    root.style.colorScheme = dark ? "dark" : "light";
  } catch (e) {
    // storage unavailable: the main script applies the default
  }
})();
