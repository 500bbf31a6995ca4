// Hooks for the end-to-end tests of builds made in mode "test" (the caller checks the
// mode, so production builds drop this module): a dirty tab without the workspace
// screen, process exits that fail or never end, the file helpers, a tree-row stand-in
// that carries the application's context menu, and the shared dialogs to look at.
import { HeroUIProvider } from "@heroui/react";
import type { ReactNode } from "react";
import { createRoot } from "react-dom/client";
import { TabsStore } from "../../workspace/tabs/tabs_store";
import { AppContextMenuProvider } from "../context_menu/AppContextMenuProvider";
import { AppContextMenuTrigger } from "../context_menu/AppContextMenuTrigger";
import { ExportDoneDialog } from "../dialogs/ExportDoneDialog";
import { NamePromptDialog } from "../dialogs/NamePromptDialog";
import { UnsavedChangesDialog } from "../dialogs/UnsavedChangesDialog";
import { revealInFolder } from "../files/reveal_in_folder";
import { saveJsonFile, type SaveJsonResult } from "../files/save_json_file";
import { replaceProcessExit } from "./close_app";

export type KobuTestHooks = {
  addDirtyTab(options?: { hidden?: boolean }): string;
  failProcessExit(): void;
  holdProcessExit(): void;
  saveJsonFile(fileName: string, value: unknown): Promise<SaveJsonResult>;
  revealInFolder(path: string): Promise<boolean>;
  /** Shows a row whose right click opens the menu; chosen keys land in `menuChoices`. */
  mountTreeRowStandIn(): void;
  menuChoices: string[];
  /** Shows one of the shared dialogs, for looking at it. */
  showDialog(kind: "name-prompt" | "unsaved-changes" | "export-done"): void;
};

declare global {
  interface Window {
    __KOBU_TEST_HOOKS__?: KobuTestHooks;
  }
}

function TreeRowStandIn({ onAction }: { onAction(key: string): void }) {
  return (
    <AppContextMenuProvider>
      <AppContextMenuTrigger
        items={[
          { key: "rename", label: "Rename", shortcut: "F2" },
          { key: "duplicate", label: "Duplicate", shortcut: "Ctrl+D" },
          { key: "delete", label: "Delete", shortcut: "Del", danger: true },
        ]}
        onAction={onAction}
      >
        <div
          id="e2e-tree-row"
          role="treeitem"
          aria-selected={false}
          className="pm-tree-row bg-pm-bg-2 text-pm-text"
          style={{ position: "fixed", left: 96, top: 96, width: 256, zIndex: 20000 }}
        >
          Orders
        </div>
      </AppContextMenuTrigger>
    </AppContextMenuProvider>
  );
}

function DialogSample({ kind }: { kind: Parameters<KobuTestHooks["showDialog"]>[0] }) {
  const ignore = () => {};
  return (
    <HeroUIProvider>
      {kind === "name-prompt" ? (
        <NamePromptDialog isOpen title="New folder" initialValue="Billing" onOpenChange={ignore} onSubmit={ignore} />
      ) : kind === "unsaved-changes" ? (
        <UnsavedChangesDialog isOpen onOpenChange={ignore} onSaveAndClose={ignore} onDiscard={ignore} />
      ) : (
        <ExportDoneDialog isOpen projectName="Shop" filePath="/home/member/Downloads/Shop-export.json" onClose={ignore} />
      )}
    </HeroUIProvider>
  );
}

function mountAside(node: ReactNode) {
  const host = document.createElement("div");
  document.body.appendChild(host);
  createRoot(host).render(node);
}

export function installTestHooks(): void {
  const hooks: KobuTestHooks = {
    addDirtyTab({ hidden = false } = {}) {
      const id = `e2e-${Date.now().toString(36)}`;
      TabsStore.getState().addTab({ id, title: "Unsaved draft", isDirty: true, isHidden: hidden });
      return id;
    },
    failProcessExit() {
      replaceProcessExit(() => Promise.reject("process exit refused by the test"));
    },
    holdProcessExit() {
      replaceProcessExit(() => new Promise(() => {}));
    },
    saveJsonFile,
    revealInFolder,
    mountTreeRowStandIn() {
      mountAside(<TreeRowStandIn onAction={(key) => hooks.menuChoices.push(key)} />);
    },
    menuChoices: [],
    showDialog(kind) {
      mountAside(<DialogSample kind={kind} />);
    },
  };
  window.__KOBU_TEST_HOOKS__ = hooks;
}
