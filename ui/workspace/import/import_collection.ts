// Reading a pasted or loaded collection, and completing the bearer tokens its requests
// would otherwise lose when the service turns folders into its own records.
type Obj = Record<string, unknown>;

const isPlainObject = (value: unknown): value is Obj =>
  value !== null && typeof value === "object" && !Array.isArray(value);

export class CollectionTextError extends Error {}

/** The collection as an object; a list is refused too, since the message says an object. */
export function parseCollectionText(text: string): Obj {
  const trimmed = text.trim();
  if (trimmed === "") throw new CollectionTextError("Paste or upload a JSON collection first.");
  let parsed: unknown;
  try {
    parsed = JSON.parse(trimmed);
  } catch (failure) {
    throw new CollectionTextError(failure instanceof Error && failure.message ? failure.message : "Invalid JSON");
  }
  if (!isPlainObject(parsed)) throw new CollectionTextError("Collection must be a JSON object.");
  return parsed;
}

const nonBlankText = (value: unknown): value is string => typeof value === "string" && value.trim() !== "";

export function bearerTokenOf(auth: unknown): string | null {
  if (!isPlainObject(auth) || !Array.isArray(auth.bearer)) return null;
  const live = auth.bearer.filter((e): e is Obj => isPlainObject(e) && e.disabled !== true);
  const named = live.find((e) => typeof e.key === "string" && e.key.trim().toLowerCase() === "token" && nonBlankText(e.value));
  const any = named ?? live.find((e) => nonBlankText(e.value));
  return any ? (any.value as string).trim() : null;
}

const tokenEntry = (token: string) => [{ key: "token", value: token, type: "string" }];

export function withInheritedBearer(auth: unknown, token: string | null): unknown {
  if (token === null) return auth;
  if (!isPlainObject(auth)) return { type: "bearer", bearer: tokenEntry(token) };
  if (auth.type !== "bearer" || bearerTokenOf(auth) !== null) return auth;
  return { ...auth, bearer: tokenEntry(token) };
}

function fallbackToken(collection: Obj): string | null {
  const variables = Array.isArray(collection.variable) ? collection.variable : [];
  const named = variables.some((v) => isPlainObject(v) && typeof v.key === "string" && v.key.trim() === "token");
  return named ? "{{token}}" : null;
}

function walk(items: unknown, inherited: unknown, fallback: string | null): void {
  if (!Array.isArray(items)) return;
  for (const item of items) {
    if (!isPlainObject(item)) continue;
    const effective = isPlainObject(item.auth) ? item.auth : inherited;
    const token = bearerTokenOf(effective) ?? fallback;
    if (isPlainObject(item.request)) {
      const completed = withInheritedBearer(item.request.auth, token);
      if (completed !== item.request.auth) item.request.auth = completed;
    }
    if (Array.isArray(item.item)) walk(item.item, effective, fallback);
  }
}

/** A shallow copy of the collection whose requests carry the bearer token they inherit. */
export function inheritBearerAuth<T>(collection: T): T {
  if (!isPlainObject(collection)) return collection;
  const copy: Obj = { ...collection };
  walk(copy.item, isPlainObject(copy.auth) ? copy.auth : undefined, fallbackToken(copy));
  return copy as T;
}

export function sizeLabel(bytes: number | null | undefined): string | null {
  return typeof bytes === "number" && Number.isFinite(bytes) ? `${(bytes / 1024).toFixed(1)} KB` : null;
}

export const isJsonName = (name: string) => name.toLowerCase().endsWith(".json");

/** The file name shown for a dropped path. */
export function droppedFileName(path: string): string {
  const last = path.split(/[\\/]/).pop()?.trim() ?? "";
  return last === "" ? "collection.json" : last;
}
