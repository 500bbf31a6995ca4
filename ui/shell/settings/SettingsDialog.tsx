import { Modal, ModalBody, ModalContent, ModalHeader, Tab, Tabs } from "@heroui/react";
import { useEscapeWhenFocusLost } from "../dialogs/useEscapeWhenFocusLost";
import { AppearanceSettings } from "./AppearanceSettings";
import { HelpSettings } from "./HelpSettings";
import { McpServerSettings } from "./McpServerSettings";
import { NetworkSettings } from "./NetworkSettings";
import { RequestLogSettings } from "./RequestLogSettings";

export type SettingsDialogProps = {
  isOpen: boolean;
  onClose(): void;
  onStartOnboarding(): void;
};

/** The per-device settings; its content is built afresh at every opening. */
export function SettingsDialog({ isOpen, onClose, onStartOnboarding }: SettingsDialogProps) {
  useEscapeWhenFocusLost(isOpen, onClose);
  return (
    <Modal
      isOpen={isOpen}
      onOpenChange={(open) => !open && onClose()}
      size="2xl"
      scrollBehavior="inside"
      classNames={{ base: "border border-pm-border bg-pm-bg-2 text-pm-text", header: "border-b border-pm-border text-[15px] font-semibold" }}
    >
      <ModalContent>
        <ModalHeader>Settings</ModalHeader>
        <ModalBody className="py-4">
          <Tabs
            aria-label="Settings sections"
            size="sm"
            defaultSelectedKey="appearance"
            classNames={{
              tabList: "border border-pm-border bg-pm-bg-3",
              tab: "text-[12px]",
              tabContent: "text-pm-muted group-data-[selected=true]:text-pm-text",
              cursor: "bg-pm-bg-2",
            }}
          >
            <Tab key="appearance" title="Appearance">
              <AppearanceSettings />
            </Tab>
            <Tab key="network" title="Network">
              <NetworkSettings />
            </Tab>
            <Tab key="logs" title="Request logs">
              <RequestLogSettings />
            </Tab>
            <Tab key="mcp" title="MCP Server">
              <McpServerSettings />
            </Tab>
            <Tab key="help" title="Help">
              <HelpSettings onClose={onClose} onStartOnboarding={onStartOnboarding} />
            </Tab>
          </Tabs>
        </ModalBody>
      </ModalContent>
    </Modal>
  );
}
