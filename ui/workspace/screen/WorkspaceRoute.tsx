// The route "/": the sign-in route without a session, the load-error page when the
// workspace list failed, else the workspace screen (and, once loaded, the tour).
import { lazy, Suspense } from "react";
import { Navigate } from "react-router";
import { errorText } from "../../service/api_client";
import { useWorkspaces } from "../../service/queries";
import { hasStoredSession } from "../../service/session";
import { useSessionExpiredOpen } from "../../service/session_expired_store";
import { LoadErrorPage } from "./LoadErrorPage";
import { LoadingScreen } from "./LoadingScreen";
import { isBootstrapping, workspaceRouteView } from "./workspace_route_rules";

// The workspace screen and the tour are chunks of their own: the sign-in page of a first
// launch paints without the script parsing them first.
const WorkspacePage = lazy(() => import("./WorkspacePage").then((m) => ({ default: m.WorkspacePage })));
const OnboardingTour = lazy(() => import("../../features/tour/OnboardingTour").then((m) => ({ default: m.OnboardingTour })));

export function WorkspaceRoute() {
  const sessionEndedOpen = useSessionExpiredOpen();
  const list = useWorkspaces();
  const hasSession = hasStoredSession();
  const inputs = {
    hasSession,
    sessionEndedOpen,
    listFetched: list.isFetched,
    listPending: list.isPending || (list.isFetching && list.isError),
    listFailed: list.isError,
    failure: list.error,
  };
  const view = workspaceRouteView(inputs);
  if (view === "login") return <Navigate to="/login" replace />;
  if (view === "load-error") {
    return (
      <div className="app-shell fixed inset-0 flex flex-col bg-pm-bg">
        <LoadErrorPage message={errorText(list.error)} onRetry={() => void list.refetch()} />
      </div>
    );
  }
  const bootstrapping = isBootstrapping(inputs);
  return (
    <>
      <Suspense fallback={<LoadingScreen />}>
        <WorkspacePage isBootstrapping={bootstrapping} />
      </Suspense>
      {bootstrapping ? null : (
        <Suspense fallback={null}>
          <OnboardingTour />
        </Suspense>
      )}
    </>
  );
}
