// Places on the workspace screen whose pieces have not landed yet; each renders nothing
// until its real component replaces it here.

export { AppHeader } from "../../shell/header/AppHeader";
export { LiveSyncBanner } from "../../service/live/LiveSyncBanner";
export { AutoRequestModal } from "../../features/auto_request/AutoRequestModal";
export { OnboardingTour } from "../../features/tour/OnboardingTour";

const nothing = () => null;

export const InstalledVersionLabel: () => null = nothing;

