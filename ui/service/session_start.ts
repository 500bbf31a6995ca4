// A stored session entry that holds no usable token (unparsable, or a blank token) is
// removed before the first render, so the sign-in route and the workspace route, which
// both ask only whether an entry exists, agree that nobody is signed in.
import { deleteCredential } from "../shell/credential_store";
import { hasSessionToken, hasStoredSession } from "./session";

export function removeUnusableSession(): boolean {
  if (!hasStoredSession() || hasSessionToken()) return false;
  deleteCredential("memberSession").catch((failure) => console.warn("Could not remove the stored session", failure));
  return true;
}

removeUnusableSession();
