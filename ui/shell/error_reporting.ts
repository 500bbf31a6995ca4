// Error and performance reports, only when a DSN is configured. URLs in breadcrumbs and
// in the reported errors' texts lose their query strings and user info (tokens and
// passwords travel there; a failed send's rejection quotes the whole URL), and no
// tracing header is ever added to an outgoing request: the user's requests go to
// arbitrary hosts and must leave exactly as the user wrote them.

import * as Sentry from "@sentry/react";
import type { Breadcrumb, ErrorEvent } from "@sentry/react";
import { errorReportingDsn } from "./build_settings";

export const IGNORED_ERRORS = ["Canceled", "window.destroy not allowed by ACL"];

/**
 * The URL without user info (up to the last "@" before the path, as a password may hold
 * one), query string and fragment; other text stays as it is, the bracket or quote that
 * closes an address quoted in running text included.
 */
export function scrubUrl(value: string): string {
  return value.replace(
    /\b([a-z][a-z0-9+.-]*:\/\/)(?:[^/?#\s]*@)?([^/?#\s@]*)([^?#\s]*)(?:\?[^#\s)"'>\]]*)?(?:#[^\s)"'>\]]*)?/gi,
    "$1$2$3",
  );
}

function scrubValue(value: unknown): unknown {
  return typeof value === "string" ? scrubUrl(value) : value;
}

export function scrubBreadcrumb(breadcrumb: Breadcrumb): Breadcrumb {
  const result: Breadcrumb = { ...breadcrumb };
  if (typeof result.message === "string") result.message = scrubUrl(result.message);
  if (result.data) {
    const data: Record<string, unknown> = { ...result.data };
    for (const key of ["url", "from", "to", "http.url"]) {
      if (key in data) data[key] = scrubValue(data[key]);
    }
    // Console breadcrumbs carry the logged values as well as the joined message.
    if (Array.isArray(data.arguments)) data.arguments = data.arguments.map(scrubValue);
    delete data["http.query"];
    delete data["http.fragment"];
    result.data = data;
  }
  return result;
}

export function scrubEvent(event: ErrorEvent): ErrorEvent {
  const result: ErrorEvent = { ...event };
  if (typeof result.message === "string") result.message = scrubUrl(result.message);
  if (result.logentry?.message) result.logentry = { ...result.logentry, message: scrubUrl(result.logentry.message) };
  if (result.exception?.values) {
    result.exception = {
      ...result.exception,
      values: result.exception.values.map((value) =>
        typeof value.value === "string" ? { ...value, value: scrubUrl(value.value) } : value,
      ),
    };
  }
  if (typeof result.request?.url === "string") result.request = { ...result.request, url: scrubUrl(result.request.url) };
  if (result.breadcrumbs) result.breadcrumbs = result.breadcrumbs.map(scrubBreadcrumb);
  return result;
}

export function errorReportingOptions(dsn: string): Sentry.BrowserOptions {
  return {
    dsn,
    integrations: [Sentry.browserTracingIntegration()],
    tracesSampleRate: 0.2,
    tracePropagationTargets: [],
    ignoreErrors: IGNORED_ERRORS,
    beforeBreadcrumb: (breadcrumb) => scrubBreadcrumb(breadcrumb),
    beforeSend: (event) => scrubEvent(event),
  };
}

export function initErrorReporting(dsn: string = errorReportingDsn): boolean {
  if (!dsn) return false;
  Sentry.init(errorReportingOptions(dsn));
  return true;
}
