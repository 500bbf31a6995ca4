import { Button, Chip, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader } from "@heroui/react";
import { Clock, LogIn } from "lucide-react";
import { useNavigate } from "react-router";
import { releaseSessionLatch } from "./session";
import { useSessionExpiredOpen } from "./session_expired_store";

/** Blocks the screen after the service refused the session; only "Sign in again" leaves it. */
export function SessionExpiredModal() {
  const isOpen = useSessionExpiredOpen();
  const navigate = useNavigate();
  const signInAgain = () => {
    releaseSessionLatch();
    navigate("/login", { replace: true });
  };
  return (
    <Modal
      isOpen={isOpen}
      placement="center"
      backdrop="blur"
      hideCloseButton
      isDismissable={false}
      isKeyboardDismissDisabled
      classNames={{ base: "max-w-[400px]" }}
    >
      <ModalContent>
        <ModalHeader className="flex flex-col items-start gap-2">
          <Chip color="warning" variant="flat" size="sm" startContent={<Clock width={14} height={14} />}>
            Session expired
          </Chip>
          <span>Your session has ended</span>
        </ModalHeader>
        <ModalBody>
          <p>Your sign-in is no longer valid. Sign in again to keep working in Kobu.</p>
        </ModalBody>
        <ModalFooter>
          <Button color="primary" fullWidth startContent={<LogIn width={16} height={16} />} onPress={signInAgain}>
            Sign in again
          </Button>
        </ModalFooter>
      </ModalContent>
    </Modal>
  );
}
