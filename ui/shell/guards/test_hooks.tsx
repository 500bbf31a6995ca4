// Hooks for the end-to-end tests of builds made in mode "test" (the caller checks the
// mode, so production builds drop this module): a dirty tab without the workspace
// screen, and a process exit that fails.
import { TabsStore } from "../../workspace/tabs/tabs_store";
import { replaceProcessExit } from "./close_app";

export type KobuTestHooks = {
  addDirtyTab(options?: { hidden?: boolean }): string;
  failProcessExit(): void;
};

declare global {
  interface Window {
    __KOBU_TEST_HOOKS__?: KobuTestHooks;
  }
}

export function installTestHooks(): void {
  window.__KOBU_TEST_HOOKS__ = {
    addDirtyTab({ hidden = false } = {}) {
      const id = `e2e-${Date.now().toString(36)}`;
      TabsStore.getState().addTab({ id, title: "Unsaved draft", isDirty: true, isHidden: hidden });
      return id;
    },
    failProcessExit() {
      replaceProcessExit(() => Promise.reject("process exit refused by the test"));
    },
  };
}
