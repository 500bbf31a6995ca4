// The sign-in and profile calls. They read their answers themselves and never reject:
// every failure comes back as a result with status false and a message.
import { saveSessionToken } from "./session";
import { collectErrorTexts } from "./api_client";
import { serviceCall, httpFailureBody, hasHttpAnswer } from "./service_call";
import { isObject, normaliseMemberProfile } from "./normalisers";
import type { LoginResult, MemberProfile } from "./records";

type Obj = Record<string, unknown>;

const TOKEN_KEYS = ["token", "member_token", "access_token"];

function tokenIn(record: Obj): string | undefined {
  for (const key of TOKEN_KEYS) {
    const value = record[key];
    if (typeof value === "string" && value.trim() !== "") return value.trim();
  }
  return undefined;
}

export function pickToken(body: unknown): string | undefined {
  if (!isObject(body)) return undefined;
  return tokenIn(body) ?? (isObject(body.data) ? tokenIn(body.data) : undefined);
}

function errorTextsUnder(errors: unknown, keys: string[]): string[] {
  if (!isObject(errors)) return [];
  return collectErrorTexts(keys.filter((key) => key in errors).map((key) => errors[key]));
}

const nonEmptyText = (value: unknown) => (typeof value === "string" && value !== "" ? value : undefined);

export function readLoginResult(body: unknown): LoginResult {
  if (!isObject(body)) return { status: false, message: "Unexpected response" };
  const status =
    typeof body.success === "boolean" ? body.success : typeof body.status === "boolean" ? body.status : false;
  const result: LoginResult = { status };
  const token = pickToken(body);
  if (isObject(body.data)) result.data = token ? { ...body.data, token } : { ...body.data };
  else if (token) result.data = { token };
  if (body.errors !== undefined) result.errors = body.errors;

  const given = isObject(body.fieldErrors) ? body.fieldErrors : {};
  let mobile = nonEmptyText(given.mobile);
  let code = nonEmptyText(given.code);
  const mobileTexts = errorTextsUnder(body.errors, ["mobile", "phone", "cellphone"]);
  const codeTexts = errorTextsUnder(body.errors, ["code", "otp", "verification_code"]);
  if (mobileTexts.length > 0) mobile = mobileTexts.join("\n");
  if (codeTexts.length > 0) code = codeTexts.join("\n");
  if (mobile !== undefined || code !== undefined) {
    result.fieldErrors = {};
    if (mobile !== undefined) result.fieldErrors.mobile = mobile;
    if (code !== undefined) result.fieldErrors.code = code;
  }
  if ("message" in body) result.message = body.message;
  return result;
}

export function loginFailure(failure: unknown): LoginResult {
  if (hasHttpAnswer(failure)) {
    const body = httpFailureBody(failure);
    if (body !== undefined && body !== null && body !== "") return readLoginResult(body);
  }
  return { status: false, message: failure instanceof Error ? failure.message : "Network error" };
}

export async function sendLoginCode(mobile: string): Promise<LoginResult> {
  try {
    const answer = await serviceCall("POST", "/login", { mobile, step: 1 });
    return readLoginResult(answer.data);
  } catch (failure) {
    return loginFailure(failure);
  }
}

export async function verifyLoginCode(mobile: string, code: string): Promise<LoginResult> {
  let result: LoginResult;
  let body: unknown;
  try {
    const answer = await serviceCall("POST", "/login", { mobile, step: 2, code });
    body = answer.data;
    result = readLoginResult(body);
  } catch (failure) {
    return loginFailure(failure);
  }
  if (!result.status) return result;
  const token = result.data?.token ?? pickToken(body);
  if (!token) {
    // A success without a token would leave the member signed out on the next screen.
    return { ...result, status: false, message: nonEmptyText(result.message) ?? "Request failed" };
  }
  if (!(await saveSessionToken(token))) {
    return { ...result, status: false, message: "Could not save login session locally." };
  }
  return result;
}

export interface ProfileResult {
  status: boolean;
  message?: string;
  data?: MemberProfile;
}

export async function fetchMemberProfile(): Promise<ProfileResult> {
  try {
    const answer = await serviceCall("GET", "/userInfo");
    const body = answer.data;
    const profile = normaliseMemberProfile(body);
    const record: Obj = isObject(body) ? body : {};
    const status = typeof record.status === "boolean" ? record.status : true;
    const message =
      typeof record.message === "string" && record.message.trim() !== "" ? record.message.trim() : undefined;
    if (profile) {
      const result: ProfileResult = { status, data: profile };
      if (message !== undefined) result.message = message;
      return result;
    }
    return { status: false, message: message ?? "Could not parse member info" };
  } catch (failure) {
    const { status, message } = loginFailure(failure);
    return { status, message: typeof message === "string" ? message : undefined };
  }
}
