// The cloud service's calls made as a member, straight to the stand-in, for what a test
// sets up or reads back behind the screen's back.
import assert from "node:assert/strict";

function send(standin, token, method, path, body) {
  return fetch(`${standin.apiBaseUrl}${path}`, {
    method,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

/** A `call(method, path, body)` with the member's bearer token; a refused call fails the test. */
export function memberCalls(standin, token) {
  return async (method, path, body) => {
    const r = await send(standin, token, method, path, body);
    const answer = await r.json();
    assert.ok(r.ok, `${method} ${path}: ${JSON.stringify(answer)}`);
    return answer.data ?? answer;
  };
}

/** The same calls unchecked, for suites that read what comes back: resolves to the answer's `data`. */
export function uncheckedMemberCalls(standin, token) {
  return async (method, path, body) => (await (await send(standin, token, method, path, body)).json()).data;
}
