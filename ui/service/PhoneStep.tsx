import { Button, Input } from "@heroui/react";
import { useState, type FormEvent } from "react";
import { error as toastError, success as toastSuccess } from "../shell/toasts";
import { errorsText, loginMessage } from "./login_message";
import { useSendLoginCode } from "./mutations";

const primaryButton =
  "rounded-xl font-semibold shadow-[0_8px_24px_rgba(249,115,22,0.35)] data-[hover=true]:bg-[#e05520] data-[hover=true]:opacity-100";

export function PhoneStep({ phone, setPhone, next }: { phone: string; setPhone: (value: string) => void; next: () => void }) {
  const [fieldError, setFieldError] = useState<string | null>(null);
  const send = useSendLoginCode();
  const sending = send.isPending;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setFieldError(null);
    if (phone.trim().length < 10 || sending) return;
    const result = await send.mutateAsync(phone);
    if (result.status !== true) {
      const fromErrors = errorsText(result.errors);
      setFieldError(result.fieldErrors?.mobile || fromErrors || null);
      toastError(loginMessage(result, "We couldn’t send the verification code."));
      return;
    }
    toastSuccess(typeof result.message === "string" && result.message ? result.message : "Check your phone for the verification code.");
    next();
  };

  return (
    <form className="flex flex-col gap-4" onSubmit={submit} noValidate>
      <Input
        type="tel"
        name="phone"
        placeholder="Phone number"
        size="lg"
        value={phone}
        isDisabled={sending}
        isInvalid={fieldError !== null}
        errorMessage={fieldError ? <span className="whitespace-pre-line">{fieldError}</span> : undefined}
        onValueChange={(value) => {
          setPhone(value);
          setFieldError(null);
        }}
      />
      <Button
        type="submit"
        color="primary"
        fullWidth
        className={`h-14 ${primaryButton}`}
        isDisabled={phone.length < 10 || sending}
        isLoading={sending}
      >
        Send verification code
      </Button>
    </form>
  );
}

export { primaryButton };
