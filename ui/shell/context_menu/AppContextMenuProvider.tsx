import { useCallback, useMemo, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { ContextMenuLayer, type OpenMenu } from "./ContextMenuLayer";
import { AppContextMenuContext, type AppContextMenuApi } from "./useAppContextMenu";

/** Owns the one application menu that can be open at a time. */
export function AppContextMenuProvider({ children }: { children: ReactNode }) {
  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const close = useCallback(() => setMenu(null), []);
  const api = useMemo<AppContextMenuApi>(
    () => ({
      openAt: (x, y, items, onAction) => {
        if (items.length === 0) return;
        setMenu((previous) => ({ x, y, items, onAction, serial: (previous?.serial ?? 0) + 1 }));
      },
      close,
    }),
    [close],
  );
  return (
    <AppContextMenuContext.Provider value={api}>
      {children}
      {menu && typeof document !== "undefined"
        ? createPortal(<ContextMenuLayer key={menu.serial} menu={menu} onClose={close} />, document.body)
        : null}
    </AppContextMenuContext.Provider>
  );
}
