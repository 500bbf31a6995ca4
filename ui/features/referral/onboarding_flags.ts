// Device flags recording a new member's referral step and onboarding tour. Each flag
// is "1" when set; storage refusals are ignored, since both steps are optional.
const PENDING_REFERRAL = "kobu_pending_referral";
const REFERRAL_SKIPPED = "kobu_referral_skipped";
const PENDING_TOUR = "kobu_pending_tour";
const TOUR_COMPLETED = "kobu_tour_completed";

function set(key: string): void {
  try {
    window.localStorage.setItem(key, "1");
  } catch {
    // private mode or a full quota
  }
}

function remove(key: string): void {
  try {
    window.localStorage.removeItem(key);
  } catch {
    // as above
  }
}

export const markReferralPending = () => set(PENDING_REFERRAL);
export const clearPendingReferral = () => remove(PENDING_REFERRAL);

export function skipReferral(): void {
  set(REFERRAL_SKIPPED);
  clearPendingReferral();
}

export const finishReferral = () => clearPendingReferral();
export const markTourPending = () => set(PENDING_TOUR);
export const clearPendingTour = () => remove(PENDING_TOUR);

export function completeTour(): void {
  set(TOUR_COMPLETED);
  clearPendingTour();
}

export function isTourPending(): boolean {
  try {
    return window.localStorage.getItem(PENDING_TOUR) === "1";
  } catch {
    return false;
  }
}
