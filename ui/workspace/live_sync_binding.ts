// Where the workspace controller starts live sync for the active workspace.
export { useWorkspaceLiveSync } from "../service/live/useWorkspaceLiveSync";
