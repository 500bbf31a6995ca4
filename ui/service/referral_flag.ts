// The device flag that a new member's referral step is due. The referral page clears it.
const PENDING_REFERRAL = "kobu_pending_referral";

export function markReferralPending(): void {
  try {
    window.localStorage.setItem(PENDING_REFERRAL, "1");
  } catch {
    // Storage refused (private mode, quota): the referral step is optional anyway.
  }
}
