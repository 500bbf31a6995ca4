// A stand-in for the service behind the real client: each call goes to a handler that
// answers with a status and a body, so the client's own envelope and refusal handling run.
import { AxiosError, AxiosHeaders, type AxiosResponse, type InternalAxiosRequestConfig } from "axios";
import { ServiceApiClient } from "../api_client";

export interface SeenCall {
  method: string;
  url: string;
  body: unknown;
  authorization: string | undefined;
}

export type Answer = { status: number; data?: unknown } | "network-failure";
export type Handler = (call: SeenCall) => Answer | Promise<Answer>;

export function fakeService(handler: Handler): { calls: SeenCall[]; restore: () => void } {
  const calls: SeenCall[] = [];
  const before = ServiceApiClient.defaults.adapter;
  ServiceApiClient.defaults.adapter = async (config: InternalAxiosRequestConfig): Promise<AxiosResponse> => {
    const headers = AxiosHeaders.from(config.headers);
    const call: SeenCall = {
      method: (config.method ?? "get").toUpperCase(),
      url: config.url ?? "",
      body: typeof config.data === "string" ? JSON.parse(config.data) : config.data,
      authorization: headers.get("Authorization") as string | undefined,
    };
    calls.push(call);
    const answer = await handler(call);
    if (answer === "network-failure") throw "Connection refused";
    const response: AxiosResponse = {
      status: answer.status,
      statusText: String(answer.status),
      data: answer.data,
      headers: {},
      config,
    };
    if (answer.status < 200 || answer.status > 299) {
      throw new AxiosError(`Request failed with status code ${answer.status}`, "ERR_BAD_RESPONSE", config, null, response);
    }
    return response;
  };
  return { calls, restore: () => (ServiceApiClient.defaults.adapter = before) };
}

let installed: (() => void) | null = null;

/**
 * Puts a fake in front of the client for the running test, in place of one installed
 * before, and returns the calls it sees; `restoreService()` (in afterEach) brings the
 * real adapter back.
 */
export function serve(handler: Handler): SeenCall[] {
  restoreService();
  const fake = fakeService(handler);
  installed = fake.restore;
  return fake.calls;
}

export function restoreService(): void {
  installed?.();
  installed = null;
}
