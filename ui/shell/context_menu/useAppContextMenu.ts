import { createContext, useContext } from "react";
import type { ContextMenuItem } from "./context_menu_rules";

export type AppContextMenuApi = {
  /** Opens the menu at viewport coordinates; an empty list opens nothing. */
  openAt(x: number, y: number, items: ContextMenuItem[], onAction: (key: string) => void): void;
  close(): void;
};

export const AppContextMenuContext = createContext<AppContextMenuApi | null>(null);

export function useAppContextMenu(): AppContextMenuApi {
  const api = useContext(AppContextMenuContext);
  if (!api) throw new Error("useAppContextMenu must be used within AppContextMenuProvider");
  return api;
}
