import { cpSync, createReadStream, existsSync, statSync } from "node:fs";
import { dirname, extname, join, relative, resolve, sep } from "node:path";
import { createRequire } from "node:module";
import { defineConfig, type Plugin } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

const require = createRequire(import.meta.url);

// The code editor's prebuilt AMD copy travels with the page under "monaco/vs" and is
// loaded from there at run time: the main bundle stays small and nothing is fetched
// from another host. Translations are left out; the editor asks for them only when a
// locale other than English is configured.
const codeEditorDir = dirname(require.resolve("monaco-editor"));
const codeEditorRoute = "/monaco/vs/";
const leftOut = join(codeEditorDir, "nls", "lang");

const contentTypes: Record<string, string> = {
  ".js": "text/javascript",
  ".css": "text/css",
  ".ttf": "font/ttf",
};

function codeEditorFiles(): Plugin {
  let outDir = "";
  return {
    name: "kobu-code-editor-files",
    configResolved(config) {
      outDir = resolve(config.root, config.build.outDir);
    },
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const path = (req.url ?? "").split("?")[0];
        if (!path.startsWith(codeEditorRoute)) return next();
        const file = resolve(codeEditorDir, decodeURIComponent(path.slice(codeEditorRoute.length)));
        const inside = relative(codeEditorDir, file);
        if (inside.startsWith("..") || inside.includes(`..${sep}`) || !existsSync(file) || !statSync(file).isFile()) {
          return next();
        }
        res.setHeader("Content-Type", contentTypes[extname(file)] ?? "application/octet-stream");
        createReadStream(file).pipe(res);
      });
    },
    writeBundle() {
      cpSync(codeEditorDir, join(outDir, "monaco", "vs"), {
        recursive: true,
        filter: (source) => source !== leftOut && !source.startsWith(leftOut + sep),
      });
      // Its licence and notices travel with it.
      for (const name of ["LICENSE", "ThirdPartyNotices.txt"]) {
        cpSync(join(codeEditorDir, "..", "..", name), join(outDir, "monaco", name));
      }
    },
  };
}

export default defineConfig({
  base: "./",
  plugins: [react(), tailwindcss(), codeEditorFiles()],
  server: { host: "127.0.0.1", port: 5173, strictPort: true },
  build: { outDir: "../dist", emptyOutDir: true },
  test: {
    environment: "jsdom",
    setupFiles: ["./test_setup.ts"],
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["node_modules/**"],
  },
});
