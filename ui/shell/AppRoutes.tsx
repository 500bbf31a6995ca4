import { lazy, Suspense } from "react";
import { Route, Routes } from "react-router";
import { AppCloseGuard, DocsWizardPage, ReferralPage, SignInPage, WorkspaceRoute } from "./screens";

// Pages that end-to-end tests drive; they exist only in builds of mode "test".
const SendTestPage = import.meta.env.MODE === "test" ? lazy(() => import("../request/send/testing/SendTestPage")) : null;
const EditorTestPage = import.meta.env.MODE === "test" ? lazy(() => import("../request/editor/testing/EditorTestPage")) : null;
const EnvironmentsTestPage =
  import.meta.env.MODE === "test" ? lazy(() => import("../request/variables/testing/EnvironmentsTestPage")) : null;

export function AppRoutes() {
  return (
    <>
      <AppCloseGuard />
      <Routes>
        <Route path="/" element={<WorkspaceRoute />} />
        <Route path="/login" element={<SignInPage />} />
        <Route path="/referral" element={<ReferralPage />} />
        <Route
          path="/export-docs"
          element={
            <Suspense fallback={null}>
              <DocsWizardPage />
            </Suspense>
          }
        />
        {SendTestPage ? (
          <Route
            path="/__test-send"
            element={
              <Suspense fallback={null}>
                <SendTestPage />
              </Suspense>
            }
          />
        ) : null}
        {EditorTestPage ? (
          <Route
            path="/__test-editor"
            element={
              <Suspense fallback={null}>
                <EditorTestPage />
              </Suspense>
            }
          />
        ) : null}
        {EnvironmentsTestPage ? (
          <Route
            path="/__test-environments"
            element={
              <Suspense fallback={null}>
                <EnvironmentsTestPage />
              </Suspense>
            }
          />
        ) : null}
        <Route path="*" element={null} />
      </Routes>
    </>
  );
}
