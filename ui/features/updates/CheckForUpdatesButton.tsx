import { Button, Spinner } from "@heroui/react";
import { Download } from "lucide-react";
import { isDesktop } from "../../request/send_bridge";
import { useCheckForUpdatesButton } from "./useCheckForUpdatesButton";

export type CheckForUpdatesButtonProps = { className?: string; onCheckStart?(): void };

/** The account menu's update check: the signed self-updater first, then the release list. */
export function CheckForUpdatesButton({ className, onCheckStart }: CheckForUpdatesButtonProps) {
  const b = useCheckForUpdatesButton(onCheckStart);
  if (!isDesktop()) return null;
  return (
    <Button
      size="sm"
      variant="flat"
      fullWidth
      className={className}
      isDisabled={b.isChecking}
      startContent={b.isChecking ? <Spinner size="sm" aria-hidden /> : <Download size={14} aria-hidden />}
      onPress={() => void b.press()}
    >
      {b.label}
    </Button>
  );
}
