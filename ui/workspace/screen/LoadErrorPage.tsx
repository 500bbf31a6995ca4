// Shown instead of the workspace screen when the member's workspace list could not
// be loaded: the failure, a retry, a connection test and a way out.
import { useState } from "react";
import { Button } from "@heroui/react";
import { AlertTriangle } from "lucide-react";
import { endSession } from "../../service/session";
import { testApiReachability, type ReachabilityState } from "./reachability";

export type LoadErrorPageProps = { title?: string; message?: string; onRetry?: () => void };

export function LoadErrorPage({
  title = "Something went wrong",
  message = "We couldn't load your data. Please check your connection and try again.",
  onRetry,
}: LoadErrorPageProps) {
  const [state, setState] = useState<ReachabilityState>("idle");
  const runTest = async () => {
    setState("checking");
    setState(await testApiReachability());
  };
  return (
    <div role="alert" className="flex flex-1 flex-col items-center justify-center gap-3 p-8 text-center">
      <AlertTriangle size={40} className="text-danger" aria-hidden />
      <h1 className="text-lg font-semibold text-pm-text">{title}</h1>
      <p className="max-w-md whitespace-pre-line text-sm text-pm-muted">{message}</p>
      {state === "connected" ? <p className="text-sm text-success">Server is reachable.</p> : null}
      {state === "failed" ? <p className="text-sm text-danger">Cannot reach the server.</p> : null}
      <div className="mt-2 flex gap-2">
        {onRetry ? (
          <Button color="primary" onPress={onRetry}>
            Try again
          </Button>
        ) : null}
        <Button variant="flat" isLoading={state === "checking"} onPress={() => void runTest()}>
          Test Connection
        </Button>
        <Button variant="light" onPress={() => endSession({ reason: "manual" })}>
          Logout
        </Button>
      </div>
    </div>
  );
}
