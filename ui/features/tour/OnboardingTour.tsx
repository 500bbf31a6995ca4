// The guided tour of the workspace screen; renders nothing until it runs.
import { useAppTheme } from "../../shell/ThemeProvider";
import { TourOverlay, type TourLabels } from "./TourOverlay";
import { tourLook } from "./tour_look";
import { tourSteps } from "./tour_steps";
import { useOnboardingTour } from "./useOnboardingTour";

const labels: TourLabels = { back: "Back", close: "Close", last: "Finish", next: "Next →", skip: "Skip tour" };

export function OnboardingTour() {
  const { running, onStatus } = useOnboardingTour();
  const { resolvedTheme } = useAppTheme();
  if (!running) return null;
  return <TourOverlay steps={tourSteps} look={tourLook(resolvedTheme)} labels={labels} onStatus={onStatus} />;
}
