// Reading requests and writing the service's JSON answers.

export function envelope(status, message, data = null, errors) {
  const body = { status, message, data };
  if (errors !== undefined) body.errors = errors;
  return body;
}

export const ok = (data = null, message = "OK") => ({ status: 200, body: envelope(true, message, data) });
export const refused = (status, message, errors) => ({ status, body: envelope(false, message, null, errors) });
export const invalid = (errors, message = "The given data was invalid.") => refused(422, message, errors);
export const unauthenticated = () => refused(401, "Unauthenticated.");
export const forbidden = () => refused(403, "This action is unauthorized.");
export const notFound = (what = "Not found.") => refused(404, what);

const MAX_BODY = 8 * 1024 * 1024;

/** The JSON body, {} when empty; undefined when it is not JSON. */
export function readJson(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on("data", (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY) {
        reject(new Error("body too large"));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on("end", () => {
      const text = Buffer.concat(chunks).toString("utf8");
      if (text.trim() === "") return resolve({});
      try {
        resolve(JSON.parse(text));
      } catch {
        resolve(undefined);
      }
    });
    req.on("error", reject);
  });
}

export function corsHeaders(req) {
  return {
    "Access-Control-Allow-Origin": req.headers.origin || "*",
    "Access-Control-Allow-Methods": "GET, POST, PATCH, PUT, DELETE, OPTIONS",
    "Access-Control-Allow-Headers": "Authorization, Content-Type, Accept, Kobu",
    "Access-Control-Max-Age": "600",
    Vary: "Origin",
  };
}

export function send(req, res, status, body, extraHeaders = {}) {
  const text = typeof body === "string" ? body : JSON.stringify(body);
  res.writeHead(status, {
    ...corsHeaders(req),
    "Content-Type": typeof body === "string" ? "text/plain; charset=utf-8" : "application/json",
    ...extraHeaders,
  });
  res.end(text);
}

export function bearerToken(req) {
  const header = req.headers.authorization || "";
  const match = /^Bearer\s+(\S+)\s*$/i.exec(header);
  return match ? match[1] : null;
}
