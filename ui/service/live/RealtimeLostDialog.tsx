import { Button, Chip, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader, Spinner } from "@heroui/react";
import { Unplug, WifiOff } from "lucide-react";
import { useSessionExpiredOpen } from "../session_expired_store";
import { useLastDisconnectReason } from "./connection_status_store";
import { RealtimeLostStore, useRealtimeLostOpen } from "./realtime_lost_store";
import { useRealtimeStatus } from "./useRealtimeStatus";

/** Told once a live connection has stayed lost; "Continue offline" keeps it away until live again. */
export function RealtimeLostDialog() {
  const isOpen = useRealtimeLostOpen();
  const sessionEndedOpen = useSessionExpiredOpen();
  const reason = useLastDisconnectReason();
  const { reconnect, isReconnecting } = useRealtimeStatus();
  if (sessionEndedOpen) return null;
  const dismiss = () => RealtimeLostStore.getState().dismiss();
  return (
    <Modal isOpen={isOpen} onClose={dismiss} placement="center" backdrop="blur" classNames={{ base: "max-w-[420px]" }}>
      <ModalContent>
        <ModalHeader className="flex flex-col items-start gap-2">
          <Chip color="warning" variant="flat" size="sm" startContent={<WifiOff width={14} height={14} aria-hidden="true" />}>
            Live sync disconnected
          </Chip>
          <span>Realtime connection lost</span>
        </ModalHeader>
        <ModalBody>
          <p>Workspace changes from other devices may not appear until the connection is restored.</p>
          {reason && <p className="text-pm-muted">Reason: {reason}</p>}
        </ModalBody>
        <ModalFooter>
          <Button variant="flat" onPress={dismiss}>
            Continue offline
          </Button>
          <Button
            color="primary"
            isDisabled={isReconnecting}
            startContent={isReconnecting ? <Spinner size="sm" color="current" /> : <Unplug width={16} height={16} aria-hidden="true" />}
            onPress={() => reconnect()}
          >
            {isReconnecting ? "Reconnecting…" : "Reconnect now"}
          </Button>
        </ModalFooter>
      </ModalContent>
    </Modal>
  );
}
