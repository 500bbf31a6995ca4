import { useActiveWorkspace } from "../../workspace/active_workspace";
import { useRealtimeSupervisor } from "./useRealtimeSupervisor";

/** Mounted once for the whole front end; renders nothing. */
export function RealtimeBinding() {
  const { activeId } = useActiveWorkspace();
  useRealtimeSupervisor(activeId);
  return null;
}
