import type { ReactNode } from "react";
import type { RequestTab } from "../../workspace/tabs/tabs_store";
import { AppContextMenuTrigger } from "./AppContextMenuTrigger";
import { tabMenuItems } from "./tab_menu_items";

export type TabContextMenuProps = {
  tab: RequestTab;
  visibleTabs: readonly RequestTab[];
  isActive: boolean;
  children: ReactNode;
  onAction(key: string, tab: RequestTab): void;
};

/** The active tab offers its menu; an inactive one shows no menu at all. */
export function TabContextMenu({ tab, visibleTabs, isActive, children, onAction }: TabContextMenuProps) {
  if (!isActive) {
    return (
      <div
        className="contents"
        onContextMenu={(e) => {
          e.preventDefault();
          e.stopPropagation();
        }}
      >
        {children}
      </div>
    );
  }
  return (
    <AppContextMenuTrigger items={tabMenuItems(tab, visibleTabs)} onAction={(key) => onAction(key, tab)}>
      {children}
    </AppContextMenuTrigger>
  );
}
