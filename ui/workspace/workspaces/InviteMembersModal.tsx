import { Button, Chip, Input, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader, Spinner } from "@heroui/react";
import { Phone, UserPlus, X } from "lucide-react";
import type { WorkspaceInvitation } from "../../service/records";
import { ConfirmDialog } from "../../shell/dialogs/ConfirmDialog";
import { InvitationSentRow } from "./InvitationSentRow";
import { revokeWording } from "./invitation_rules";
import { useInviteMembersModal } from "./useInviteMembersModal";

export type InviteMembersModalProps = {
  isOpen: boolean;
  workspaceId: number | string | null;
  workspaceName: string | null | undefined;
  invitations: WorkspaceInvitation[];
  invitationsLoading: boolean;
  onClose(): void;
};

export function InviteMembersModal({ isOpen, workspaceId, workspaceName, invitations, invitationsLoading, onClose }: InviteMembersModalProps) {
  const m = useInviteMembersModal(workspaceId);
  const wording = m.chosen ? revokeWording(m.chosen.status) : null;
  return (
    <>
      <Modal
        isOpen={isOpen}
        onOpenChange={(open) => !open && onClose()}
        placement="center"
        size="lg"
        hideCloseButton
        classNames={{ base: "border border-pm-border bg-pm-bg-2 text-pm-text", header: "border-b border-pm-border", footer: "border-t border-pm-border" }}
      >
        <ModalContent>
          <ModalHeader className="flex items-center gap-3">
            <span className="flex h-8 w-8 items-center justify-center rounded-lg bg-primary-50 text-pm-orange">
              <UserPlus size={16} aria-hidden />
            </span>
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="text-[15px] font-semibold">Invite members</span>
              <span className="truncate text-[12px] font-normal text-pm-muted">
                {workspaceName ? `Workspace · ${workspaceName}` : "Current workspace"}
              </span>
            </span>
            <Button isIconOnly size="sm" variant="light" aria-label="Close" onPress={onClose}>
              <X size={16} />
            </Button>
          </ModalHeader>
          <ModalBody className="gap-5 py-4">
            <section className="flex flex-col gap-2">
              <h3 className="text-[12px] font-semibold text-pm-text">Send invitation</h3>
              <div className="flex gap-2">
                <Input
                  size="sm"
                  aria-label="Mobile number"
                  placeholder="09xxxxxxxxx"
                  inputMode="tel"
                  value={m.mobile}
                  onValueChange={m.setMobile}
                  startContent={<Phone size={14} className="text-pm-muted" aria-hidden />}
                  onKeyDown={(e) => {
                    if (e.key === "Enter") {
                      e.preventDefault();
                      void m.send();
                    }
                  }}
                />
                <Button size="sm" color="primary" isDisabled={!m.canInvite} isLoading={m.isInviting} onPress={() => void m.send()}>
                  Invite
                </Button>
              </div>
            </section>
            <section className="flex flex-col gap-2">
              <h3 className="flex items-center gap-2 text-[12px] font-semibold text-pm-text">
                Invitations sent
                {invitations.length > 0 ? (
                  <Chip size="sm" variant="flat" aria-label={`${invitations.length} invitations`}>
                    {invitations.length}
                  </Chip>
                ) : null}
              </h3>
              {invitationsLoading ? (
                <Spinner size="sm" aria-label="Loading invitations" />
              ) : invitations.length === 0 ? (
                <div className="rounded-md border border-dashed border-pm-border px-3 py-4 text-center">
                  <p className="text-[13px] font-medium text-pm-text">No invitations yet</p>
                  <p className="text-[12px] text-pm-muted">Invite teammates by their phone number to collaborate.</p>
                </div>
              ) : (
                <ul className="flex max-h-64 flex-col gap-1.5 overflow-y-auto" aria-label="Invitations sent">
                  {invitations.map((inv) => (
                    <InvitationSentRow key={String(inv.id)} invitation={inv} isRevoking={m.isRevoking} onRemove={m.choose} />
                  ))}
                </ul>
              )}
            </section>
          </ModalBody>
          <ModalFooter>
            <Button size="sm" variant="flat" onPress={onClose}>
              Close
            </Button>
          </ModalFooter>
        </ModalContent>
      </Modal>
      <ConfirmDialog
        isOpen={wording !== null}
        title={wording?.title ?? ""}
        description={wording?.text}
        confirmLabel={wording?.confirmLabel}
        cancelLabel="Keep"
        confirmColor="danger"
        isConfirmLoading={m.isRevoking}
        onOpenChange={(open) => !open && m.choose(null)}
        onConfirm={m.confirmRevoke}
      />
    </>
  );
}
