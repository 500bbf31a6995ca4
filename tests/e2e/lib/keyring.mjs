// Suites share one keyring in a run: each desktop suite starts signed out, whatever the
// one before it left there.
import { execFileSync } from "node:child_process";

export function clearMemberSession() {
  try {
    execFileSync("secret-tool", ["clear", "entry", "memberSession"], { stdio: "ignore" });
  } catch {
    // no keyring, or nothing stored
  }
}
