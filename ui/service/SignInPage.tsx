import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { ThemeMenu } from "../shell/ThemeMenu";
import { CodeStep } from "./CodeStep";
import { PhoneStep } from "./PhoneStep";
import { hasStoredSession, releaseSessionLatch } from "./session";
import { removeUnusableSession } from "./session_start";

function LogoMark({ size }: { size: number }) {
  return <img src="./logo.png" alt="Kobu" width={size} height={size} className="shrink-0 object-contain" />;
}

export function SignInPage() {
  const [step, setStep] = useState<1 | 2>(1);
  const [phone, setPhone] = useState("");
  const [code, setCode] = useState("");
  const navigate = useNavigate();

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
      <div aria-hidden className="pointer-events-none absolute inset-0">
        <div className="absolute -left-24 -top-24 h-96 w-96 animate-pulse rounded-full bg-orange-400/30 blur-3xl" />
        <div className="absolute -bottom-32 right-0 h-[28rem] w-[28rem] animate-pulse rounded-full bg-amber-300/30 blur-3xl [animation-delay:1s]" />
        <div className="absolute left-1/3 top-1/2 h-80 w-80 animate-pulse rounded-full bg-orange-500/20 blur-3xl [animation-delay:2s]" />
      </div>
      <section className="relative w-full max-w-sm rounded-3xl bg-white/80 p-8 shadow-[0_20px_60px_rgba(249,115,22,0.18)] backdrop-blur-xl dark:bg-white/5">
        <div className="mb-6 flex flex-col items-center gap-2 text-center">
          <div className="rounded-2xl bg-orange-500/10 p-2">
            <LogoMark size={44} />
          </div>
          <h1 className="text-2xl font-bold">Kobu</h1>
          <p className="text-sm text-default-500">Sign in to your account</p>
        </div>
        {step === 1 ? (
          <PhoneStep phone={phone} setPhone={setPhone} next={() => setStep(2)} />
        ) : (
          <CodeStep phone={phone} code={code} setCode={setCode} back={() => setStep(1)} done={() => setStep(1)} />
        )}
      </section>
    </main>
  );
}
