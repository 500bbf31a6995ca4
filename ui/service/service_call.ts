// One call of the service client by method, path and JSON body, and the reading of an
// HTTP failure's answer.
import axios, { type AxiosResponse } from "axios";
import { ServiceApiClient } from "./api_client";

export type HttpMethod = "GET" | "POST" | "PATCH" | "DELETE";

export function serviceCall(method: HttpMethod, path: string, body?: unknown): Promise<AxiosResponse> {
  return ServiceApiClient.request({ method, url: path, data: body });
}

/** Whether the failure is an HTTP failure that carries an answer. */
export function hasHttpAnswer(failure: unknown): boolean {
  return axios.isAxiosError(failure) && failure.response !== undefined;
}

export function httpFailureBody(failure: unknown): unknown {
  return axios.isAxiosError(failure) ? failure.response?.data : undefined;
}
