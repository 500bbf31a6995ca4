// A proxy address typed as scheme://user:password@host:port carries a secret. The
// settings keep the address without it and the credentials in their own fields, so the
// password never reaches web storage and never shows in the address field.

export type SplitProxyUrl = {
  url: string;
  username?: string;
  password?: string;
};

const USERINFO = /^(\s*(?:[a-z][a-z0-9+.-]*:\/\/)?)([^@/?#\s]*)@/i;

function decode(part: string): string {
  try {
    return decodeURIComponent(part);
  } catch {
    return part;
  }
}

/** Takes user name and password out of a proxy URL that has a password in it. */
export function splitProxyCredentials(url: string): SplitProxyUrl {
  const match = USERINFO.exec(url);
  if (!match) return { url };
  const userinfo = match[2];
  const colon = userinfo.indexOf(":");
  if (colon < 0) return { url };
  const rest = url.slice(match[0].length);
  return {
    url: match[1] + rest,
    username: decode(userinfo.slice(0, colon)),
    password: decode(userinfo.slice(colon + 1)),
  };
}
