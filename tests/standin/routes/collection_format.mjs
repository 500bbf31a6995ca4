// The stand-in's reading and writing of collections in the v2.1 format: folders are
// items with `item`, requests are items with `request`; bodies, headers, query rows,
// authorisation, descriptions and variables are carried over both ways, so an export
// imports back into the same tree.

const text = (value, fallback = "") => (typeof value === "string" ? value : fallback);
const isObj = (value) => value !== null && typeof value === "object" && !Array.isArray(value);

function rows(list, withType) {
  return (Array.isArray(list) ? list : [])
    .filter(isObj)
    .map((entry, i) => {
      const isFile = withType && entry.type === "file";
      const value = isFile ? text(entry.src, Array.isArray(entry.src) ? text(entry.src[0]) : "") : text(entry.value);
      const row = { key: text(entry.key), value, disabled: entry.disabled === true, order: i + 1, status: entry.disabled === true ? 0 : 1 };
      if (withType) row.type = isFile ? "file" : "text";
      if (typeof entry.description === "string" && entry.description.trim() !== "") row.description = entry.description.trim();
      return row;
    });
}

function descriptionOf(value) {
  if (typeof value === "string") return value;
  if (isObj(value) && typeof value.content === "string") return value.content;
  return null;
}

/** The stored request fields of one collection request. */
export function requestFromItem(item) {
  const r = isObj(item.request) ? item.request : {};
  const url = typeof r.url === "string" ? r.url : text(r.url?.raw);
  const body = isObj(r.body) ? r.body : {};
  let body_type = "none";
  let storedBody = "";
  if (body.mode === "raw") {
    body_type = "json";
    storedBody = text(body.raw);
  } else if (body.mode === "urlencoded") {
    body_type = "form_url_encoded";
    storedBody = JSON.stringify(rows(body.urlencoded, false));
  } else if (body.mode === "formdata") {
    body_type = "multipart_form";
    storedBody = JSON.stringify(rows(body.formdata, true));
  }
  const auth = isObj(r.auth) ? r.auth : null;
  return {
    name: text(item.name, "Request"),
    method: text(r.method, "GET").toUpperCase(),
    url,
    params: JSON.stringify(rows(isObj(r.url) ? r.url.query : [], false)),
    headers: JSON.stringify(rows(r.header, false)),
    body_type,
    body: storedBody,
    // The collection's own authorisation object, kept as JSON text; the client reads that layout.
    auth_type: auth && typeof auth.type === "string" ? auth.type : null,
    auth: auth ? JSON.stringify(auth) : null,
    auth_send: auth ? "header" : null,
    description: descriptionOf(r.description) ?? descriptionOf(item.description),
  };
}

export function variablesOf(collection) {
  return (Array.isArray(collection.variable) ? collection.variable : [])
    .filter((v) => isObj(v) && typeof v.key === "string" && v.key.trim() !== "")
    .map((v) => ({ name: v.key, value: typeof v.value === "string" ? v.value : v.value == null ? "" : JSON.stringify(v.value) }));
}

const parsedList = (value) => {
  try {
    const list = typeof value === "string" ? JSON.parse(value) : value;
    return Array.isArray(list) ? list : [];
  } catch {
    return [];
  }
};

const exportRows = (value, withType) =>
  parsedList(value).map((row) => {
    const entry = { key: text(row.key), ...(row.type === "file" ? { type: "file", src: text(row.value) } : { value: text(row.value) }) };
    if (withType && row.type !== "file") entry.type = "text";
    if (row.disabled === true || row.status === 0) entry.disabled = true;
    if (typeof row.description === "string") entry.description = row.description;
    return entry;
  });

/** One stored request as a collection item. */
export function itemFromRequest(stored) {
  const request = { method: text(stored.method, "GET"), header: exportRows(stored.headers, false), url: { raw: text(stored.url) } };
  const query = exportRows(stored.params, false);
  if (query.length) request.url.query = query;
  if (stored.body_type === "json") request.body = { mode: "raw", raw: text(stored.body) };
  else if (stored.body_type === "form_url_encoded") request.body = { mode: "urlencoded", urlencoded: exportRows(stored.body, false) };
  else if (stored.body_type === "multipart_form") request.body = { mode: "formdata", formdata: exportRows(stored.body, true) };
  if (typeof stored.auth === "string" && stored.auth) {
    try {
      request.auth = JSON.parse(stored.auth);
    } catch {
      // an unreadable stored auth is left out
    }
  }
  if (typeof stored.description === "string" && stored.description) request.description = stored.description;
  return { name: text(stored.name, "Request"), request };
}
