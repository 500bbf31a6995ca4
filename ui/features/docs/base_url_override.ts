// "Base URL Override": the typed base takes the place of the request's own base, a leading
// {{name}} or the origin of an absolute URL, rather than being put in front of it.

const LEADING_PLACEHOLDER = /^\{\{[^{}]*\}\}/;
const ORIGIN = /^[A-Za-z][A-Za-z\d+.-]*:\/\/[^/?#]*/;

export function withBaseUrl(baseUrl: string, url: string): string {
  if (baseUrl === "") return url;
  const base = baseUrl.replace(/\/+$/, "");
  const own = LEADING_PLACEHOLDER.exec(url) ?? ORIGIN.exec(url);
  const rest = own ? url.slice(own[0].length) : url;
  if (rest === "" || /^[/?#]/.test(rest)) return base + rest;
  return `${base}/${rest}`;
}
