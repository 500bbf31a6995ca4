// A proxy address typed as scheme://user:password@host:port carries a secret. The
// settings keep the address without it and the credentials in their own fields, so the
// password never reaches web storage and never shows in the address field.

export type SplitProxyUrl = {
  url: string;
  username?: string;
  password?: string;
};

const SCHEME = /^\s*(?:[a-z][a-z0-9+.-]*:\/\/)?/i;

function decode(part: string): string {
  try {
    return decodeURIComponent(part);
  } catch {
    return part;
  }
}

/** Takes user name and password out of a proxy URL that has a password in it. */
export function splitProxyCredentials(url: string): SplitProxyUrl {
  const prefix = SCHEME.exec(url)![0];
  const rest = url.slice(prefix.length);
  const authorityEnd = rest.search(/[/?#\s]/);
  const authority = authorityEnd < 0 ? rest : rest.slice(0, authorityEnd);
  // The host follows the last "@": a password typed without encoding may hold "@" too.
  const at = authority.lastIndexOf("@");
  if (at < 0) return { url };
  const userinfo = authority.slice(0, at);
  const colon = userinfo.indexOf(":");
  if (colon < 0) return { url };
  return {
    url: prefix + rest.slice(at + 1),
    username: decode(userinfo.slice(0, colon)),
    password: decode(userinfo.slice(colon + 1)),
  };
}
