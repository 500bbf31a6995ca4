import { Route, Routes } from "react-router";
import { AppCloseGuard, DocsWizardPage, ReferralPage, SignInPage, WorkspaceRoute } from "./screens";

export function AppRoutes() {
  return (
    <>
      <AppCloseGuard />
      <Routes>
        <Route path="/" element={<WorkspaceRoute />} />
        <Route path="/login" element={<SignInPage />} />
        <Route path="/referral" element={<ReferralPage />} />
        <Route path="/export-docs" element={<DocsWizardPage />} />
        <Route path="*" element={null} />
      </Routes>
    </>
  );
}
