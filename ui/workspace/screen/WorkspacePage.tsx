// The workspace screen with the state its controllers give it.
import { useWorkspacePage } from "./useWorkspacePage";
import { WorkspaceScreen } from "./WorkspaceScreen";

export function WorkspacePage({ isBootstrapping = false }: { isBootstrapping?: boolean }) {
  const page = useWorkspacePage(isBootstrapping);
  return <WorkspaceScreen page={page} />;
}
