import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { ThemeMenu } from "../shell/ThemeMenu";
import { CodeStep } from "./CodeStep";
import { PhoneStep } from "./PhoneStep";
import { hasStoredSession, releaseSessionLatch } from "./session";
import { removeUnusableSession } from "./session_start";
import { usePageHidden } from "./usePageHidden";

function LogoMark({ size }: { size: number }) {
  return <img src="./logo.png" alt="Kobu" width={size} height={size} className="shrink-0 object-contain" />;
}

export function SignInPage() {
  const [step, setStep] = useState<1 | 2>(1);
  const [phone, setPhone] = useState("");
  const [code, setCode] = useState("");
  const navigate = useNavigate();
  const hidden = usePageHidden();

  useEffect(() => {
    releaseSessionLatch();
    removeUnusableSession();
    if (hasStoredSession()) navigate("/");
  }, [navigate]);

  return (
    <main className="relative flex min-h-dvh items-center justify-center overflow-hidden bg-white px-4 dark:bg-black">
      <div className="absolute right-4 top-4 z-10">
        <ThemeMenu />
      </div>
      {/* Soft gradients, not live blurs: they cost nothing to keep on screen. */}
      <div aria-hidden className="pm-signin-glows" data-paused={hidden}>
        <div className="pm-signin-glow pm-signin-glow--a" />
        <div className="pm-signin-glow pm-signin-glow--b" />
        <div className="pm-signin-glow pm-signin-glow--c" />
      </div>
      <section className="pm-signin-card relative w-full max-w-sm rounded-3xl bg-white/80 p-8 dark:bg-white/5">
        <div className="mb-6 flex flex-col items-center gap-2 text-center">
          <div className="rounded-2xl bg-primary-50 p-2">
            <LogoMark size={44} />
          </div>
          <h1 className="text-2xl font-bold">Kobu</h1>
          <p className="text-sm text-default-500">Sign in to your account</p>
        </div>
        {step === 1 ? (
          <PhoneStep
            phone={phone}
            setPhone={setPhone}
            next={() => {
              // A new code voids the one typed for the last.
              setCode("");
              setStep(2);
            }}
          />
        ) : (
          <CodeStep phone={phone} code={code} setCode={setCode} back={() => setStep(1)} done={() => setStep(1)} />
        )}
      </section>
    </main>
  );
}
