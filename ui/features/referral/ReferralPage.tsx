// The optional referral step shown once after a new member's first sign-in.
import { Button, Input } from "@heroui/react";
import { Gift, SkipForward } from "lucide-react";
import { LogoMark } from "../../shell/header/LogoMark";
import { useReferralPage } from "./useReferralPage";

export function ReferralPage() {
  const { code, setCode, mobile, isApplying, onApply, onSkip } = useReferralPage();
  return (
    <main className="flex min-h-dvh items-center justify-center bg-pm-bg p-4 text-pm-text">
      <section aria-labelledby="referral-title" className="w-full max-w-md rounded-xl border border-pm-border bg-pm-panel p-8">
        <div className="mb-6 flex flex-col items-center gap-3 text-center">
          <LogoMark size={48} />
          <h1 id="referral-title" className="text-xl font-semibold">
            Have a referral code?
          </h1>
          <p className="text-sm text-pm-muted">Enter a friend's code to link your account. You can skip this step anytime.</p>
          {mobile ? (
            <p className="text-xs text-pm-muted">
              Account: <span className="font-mono text-pm-text">{mobile}</span>
            </p>
          ) : null}
        </div>
        <form
          className="flex flex-col gap-3"
          onSubmit={(e) => {
            e.preventDefault();
            void onApply();
          }}
        >
          <Input
            label="Referral code"
            labelPlacement="outside"
            placeholder="e.g. KJ42WQXQ"
            value={code}
            onValueChange={setCode}
            startContent={<Gift size={16} className="text-pm-muted" aria-hidden />}
          />
          <Button type="submit" isLoading={isApplying} className="w-full bg-pm-orange font-bold text-white">
            Apply code
          </Button>
          <Button type="button" variant="flat" startContent={<SkipForward size={16} aria-hidden />} onPress={onSkip}>
            Skip for now
          </Button>
        </form>
      </section>
    </main>
  );
}
