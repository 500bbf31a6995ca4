// Method and path patterns ("/folder/:folderId/requests"). Literal segments beat
// parameters, so "/requests/reorder" wins over "/requests/:requestId" whatever the
// order the route modules registered them in.

function compile(pattern) {
  const parts = pattern.split("/").filter(Boolean);
  return {
    parts,
    literals: parts.filter((p) => !p.startsWith(":")).length,
  };
}

function match(compiled, segments) {
  if (compiled.parts.length !== segments.length) return null;
  const params = {};
  for (let i = 0; i < segments.length; i++) {
    const part = compiled.parts[i];
    if (part.startsWith(":")) params[part.slice(1)] = segments[i];
    else if (part !== segments[i]) return null;
  }
  return params;
}

export class Router {
  constructor() {
    this.routes = [];
  }

  add(method, pattern, handler, options = {}) {
    this.routes.push({ method: method.toUpperCase(), pattern, compiled: compile(pattern), handler, options });
  }

  /** {route, params} for the best match, {methodMismatch} when only the method differs, or null. */
  find(method, path) {
    let segments;
    try {
      segments = path.split("/").filter(Boolean).map(decodeURIComponent);
    } catch {
      return null;
    }
    let best = null;
    let pathKnown = false;
    for (const route of this.routes) {
      const params = match(route.compiled, segments);
      if (!params) continue;
      pathKnown = true;
      if (route.method !== method) continue;
      if (!best || route.compiled.literals > best.route.compiled.literals) best = { route, params };
    }
    if (best) return best;
    return pathKnown ? { methodMismatch: true } : null;
  }
}
