import type { MouseEvent, ReactNode } from "react";
import { isEditableOrDialog } from "../../workspace/keyboard";
import type { ContextMenuItem } from "./context_menu_rules";
import { useAppContextMenu } from "./useAppContextMenu";

export type AppContextMenuTriggerProps = {
  children: ReactNode;
  items: ContextMenuItem[];
  onAction(key: string): void;
};

/** A region whose right click opens the application's menu; the innermost one wins. */
export function AppContextMenuTrigger({ children, items, onAction }: AppContextMenuTriggerProps) {
  const { openAt } = useAppContextMenu();
  if (items.length === 0) return <>{children}</>;
  const onContextMenu = (e: MouseEvent) => {
    // Text fields keep their native menu; dialogs have menus of their own.
    if (isEditableOrDialog(e.target)) return;
    e.preventDefault();
    e.stopPropagation();
    openAt(e.clientX, e.clientY, items, onAction);
  };
  return (
    <div data-app-context-menu="" className="contents" onContextMenu={onContextMenu}>
      {children}
    </div>
  );
}
