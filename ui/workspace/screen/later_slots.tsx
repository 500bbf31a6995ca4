// Places on the workspace screen whose pieces have not landed yet; each renders nothing
// until its real component replaces it here.
import type { Workspace } from "../../service/records";
import type { VariableLike } from "../../request/substitute_variables";

const nothing = () => null;

export const AppHeader: () => null = nothing;
export const LiveSyncBanner: () => null = nothing;
export const InstalledVersionLabel: () => null = nothing;
export const OnboardingTour: () => null = nothing;

export type AutoRequestModalProps = {
  isOpen: boolean;
  envs: readonly VariableLike[];
  workspace: Workspace | null;
  workspaceId: number | string | null;
  onClose: () => void;
};
export const AutoRequestModal: (props: AutoRequestModalProps) => null = nothing;
