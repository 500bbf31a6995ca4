// The referral step after a new member's first sign-in: apply a friend's code or
// skip; either way the tour is due and the workspace screen opens.
import { useState } from "react";
import { useNavigate } from "react-router";
import { useApplyReferral } from "../../service/mutations";
import { useMemberProfile } from "../../service/queries";
import { ApiError } from "../../service/api_client";
import { error as toastError, success as toastSuccess } from "../../shell/toasts";
import { finishReferral, markTourPending, skipReferral } from "./onboarding_flags";

/** The text shown when applying a code fails: a refusal's own message only. */
export function referralFailureText(failure: unknown): string {
  if (failure instanceof ApiError) return failure.message || "Request failed";
  if (failure instanceof Error) return failure.message;
  return "Could not apply referral code.";
}

export function useReferralPage() {
  const [code, setCode] = useState("");
  const profile = useMemberProfile();
  const apply = useApplyReferral();
  const navigate = useNavigate();
  const mobile = typeof profile.data?.mobile === "string" ? profile.data.mobile : "";

  const leave = () => {
    markTourPending();
    navigate("/", { replace: true });
  };

  const onApply = async () => {
    const referralCode = code.trim();
    if (referralCode === "") return void toastError("Enter a referral code.");
    if (mobile === "") return void toastError("Could not read your mobile number. Try again from login.");
    try {
      await apply.mutateAsync({ mobile, referral_code: referralCode });
    } catch (failure) {
      toastError(referralFailureText(failure));
      return;
    }
    toastSuccess("Referral code applied.");
    finishReferral();
    leave();
  };

  const onSkip = () => {
    skipReferral();
    leave();
  };

  return { code, setCode, mobile, isApplying: apply.isPending, onApply, onSkip };
}
