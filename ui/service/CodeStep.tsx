import { Button, InputOtp } from "@heroui/react";
import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { markReferralPending } from "../features/referral/onboarding_flags";
import { error as toastError, success as toastSuccess } from "../shell/toasts";
import { loginMessage } from "./login_message";
import { useVerifyLoginCode } from "./mutations";
import { primaryButton } from "./PhoneStep";
import { myInvitationsQueryKey } from "./query_keys";

const COUNTDOWN_SECONDS = 120;

export function formatCountdown(seconds: number): string {
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

export function CodeStep({
  phone,
  code,
  setCode,
  back,
  done,
}: {
  phone: string;
  code: string;
  setCode: (value: string) => void;
  back: () => void;
  done: () => void;
}) {
  const [error, setError] = useState<string | null>(null);
  const [countdown, setCountdown] = useState(COUNTDOWN_SECONDS);
  const verify = useVerifyLoginCode();
  const verifying = verify.isPending;
  const client = useQueryClient();
  const navigate = useNavigate();
  const inputRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const frame = requestAnimationFrame(() => inputRef.current?.querySelector("input")?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);

  useEffect(() => {
    if (countdown <= 0) return;
    const timer = setTimeout(() => setCountdown((left) => left - 1), 1000);
    return () => clearTimeout(timer);
  }, [countdown]);

  const canVerify = code.length === 6 && !verifying;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!canVerify) return;
    setError(null);
    const result = await verify.mutateAsync({ phone, otp: code });
    if (result.status !== true) {
      const text = loginMessage(result, "Invalid or expired code.");
      setError(text);
      toastError(text);
      return;
    }
    toastSuccess(typeof result.message === "string" && result.message ? result.message : "Welcome back.");
    void client.refetchQueries({ queryKey: myInvitationsQueryKey });
    if (result.data?.is_new === true) {
      markReferralPending();
      navigate("/referral", { replace: true });
    } else {
      navigate("/");
    }
    done();
  };

  return (
    <form className="flex flex-col gap-4" onSubmit={submit} noValidate>
      <div className="text-center text-sm text-default-500">
        <p>Enter the 6-digit code sent to</p>
        <p className="font-bold text-foreground">{phone}</p>
      </div>
      <div ref={inputRef} dir="ltr" className="flex justify-center">
        <InputOtp
          length={6}
          allowedKeys="^[0-9]*$"
          size="lg"
          value={code}
          isInvalid={error !== null}
          isDisabled={verifying}
          color={error !== null ? "danger" : "default"}
          aria-label="Verification code"
          onValueChange={(value) => {
            setCode(value);
            setError(null);
          }}
        />
      </div>
      {error !== null && <p className="whitespace-pre-line text-center text-sm text-danger">{error}</p>}
      <div className="flex items-center justify-between">
        <Button variant="light" size="sm" isDisabled={verifying || countdown > 0} onPress={back}>
          Edit number
        </Button>
        {countdown > 0 ? (
          <span className="font-mono text-sm text-primary" aria-live="polite">
            {formatCountdown(countdown)}
          </span>
        ) : (
          <Button variant="light" size="sm" color="primary" isDisabled={verifying} onPress={back}>
            Resend code
          </Button>
        )}
      </div>
      <Button
        type="submit"
        color="primary"
        fullWidth
        className={`h-12 ${primaryButton}`}
        isDisabled={!canVerify}
        isLoading={verifying}
      >
        Verify &amp; continue
      </Button>
    </form>
  );
}
