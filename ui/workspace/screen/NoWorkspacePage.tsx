// The main area while the member has no workspace to show.
import { Button } from "@heroui/react";
import { Briefcase } from "lucide-react";

export const OPEN_CREATE_WORKSPACE_EVENT = "kobu-open-create-workspace";

export function NoWorkspacePage() {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 p-8 text-center">
      <Briefcase size={36} className="text-pm-dim" aria-hidden />
      <h2 className="text-lg font-semibold text-pm-text">No workspace selected</h2>
      <p className="text-sm text-pm-muted">Create a workspace to start organizing your requests.</p>
      <Button color="primary" onPress={() => window.dispatchEvent(new CustomEvent(OPEN_CREATE_WORKSPACE_EVENT))}>
        Create workspace
      </Button>
    </div>
  );
}
