// The text shown when a sign-in step fails.
import { collectErrorTexts } from "./api_client";
import { isObject } from "./normalisers";
import type { LoginResult } from "./records";

export function errorsText(errors: unknown): string {
  return isObject(errors) ? collectErrorTexts(Object.values(errors)).join("\n") : "";
}

export function loginMessage(result: LoginResult, fallback: string): string {
  const fromErrors = errorsText(result.errors);
  if (fromErrors !== "") return fromErrors.trim();
  const fields = [result.fieldErrors?.mobile, result.fieldErrors?.code].filter(
    (text): text is string => typeof text === "string" && text !== "",
  );
  if (fields.length > 0) return fields.join("\n").trim();
  if (typeof result.message === "string" && result.message !== "") return result.message.trim();
  return fallback.trim();
}
