import { RealtimeLostDialog } from "./RealtimeLostDialog";
import { useRealtimeLostNotice } from "./useRealtimeLostNotice";

export function RealtimeLostNotice() {
  useRealtimeLostNotice();
  return <RealtimeLostDialog />;
}
