// The lines the account menu shows for a member profile.
import type { MemberProfile } from "../../service/records";

export type ProfileLines = { displayName: string; mobileLine: string | null; email: string | null };

const text = (value: unknown): string => (typeof value === "string" ? value : "");

export function profileLines(profile: MemberProfile | null | undefined): ProfileLines {
  const name = text(profile?.name);
  const mobile = text(profile?.mobile);
  const email = text(profile?.email);
  return {
    displayName: name || mobile || "Account",
    mobileLine: name && mobile ? mobile : null,
    email: email || null,
  };
}

export function profileFailureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : "Could not load profile";
}
