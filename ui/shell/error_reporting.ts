// Error and performance reports, only when a DSN is configured. Breadcrumb URLs lose
// their query strings and user info (tokens and passwords travel there), and no
// tracing header is ever added to an outgoing request: the user's requests go to
// arbitrary hosts and must leave exactly as the user wrote them.

import * as Sentry from "@sentry/react";
import type { Breadcrumb } from "@sentry/react";
import { errorReportingDsn } from "./build_settings";

export const IGNORED_ERRORS = ["Canceled", "window.destroy not allowed by ACL"];

/**
 * The URL without user info (up to the last "@" before the path, as a password may hold
 * one), query string and fragment; other text stays as it is.
 */
export function scrubUrl(value: string): string {
  return value.replace(
    /\b([a-z][a-z0-9+.-]*:\/\/)(?:[^/?#\s]*@)?([^/?#\s@]*)([^?#\s]*)(?:\?[^#\s]*)?(?:#\S*)?/gi,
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

export function errorReportingOptions(dsn: string): Sentry.BrowserOptions {
  return {
    dsn,
    integrations: [Sentry.browserTracingIntegration()],
    tracesSampleRate: 0.2,
    tracePropagationTargets: [],
    ignoreErrors: IGNORED_ERRORS,
    beforeBreadcrumb: (breadcrumb) => scrubBreadcrumb(breadcrumb),
  };
}

export function initErrorReporting(dsn: string = errorReportingDsn): boolean {
  if (!dsn) return false;
  Sentry.init(errorReportingOptions(dsn));
  return true;
}
