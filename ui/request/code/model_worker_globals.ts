// Evaluated before the generator inside the worker bundle. That bundle is a classic
// script, in which the bundler leaves `typeof require` as written; without a `require`
// the generator's plural-word library takes its browser-global branch, comes out empty,
// and every sample holding an array fails. The page's own chunks get the same kind of
// stub from the bundler: it only has to exist, and calling it fails there too.
const scope = globalThis as { require?: unknown };
if (typeof scope.require !== "function") {
  scope.require = (name: string) => {
    throw new Error(`Cannot load "${name}" in the model worker`);
  };
}
export {};
