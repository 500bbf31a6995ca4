// The platform credential store (Secret Service). Reads at load time come from the
// snapshot in ipc.ts (credentialSnapshot); these calls go to the store itself.
import { invoke } from "./ipc";

export type CredentialName = "memberSession" | "customProxyPassword";

export function getCredential(name: CredentialName): Promise<string | null> {
  return invoke("credentials.get", { name });
}

/** Fails when no Secret Service is reachable; nothing is then stored anywhere. */
export function setCredential(name: CredentialName, value: string): Promise<void> {
  return invoke("credentials.set", { name, value });
}

export function deleteCredential(name: CredentialName): Promise<void> {
  return invoke("credentials.delete", { name });
}
