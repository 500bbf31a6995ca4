import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { isEditableOrDialog } from "../../workspace/keyboard";
import { clampMenuPosition, itemForKey, shortcutTokens, type ContextMenuItem } from "./context_menu_rules";

export type OpenMenu = {
  x: number;
  y: number;
  items: ContextMenuItem[];
  onAction(key: string): void;
  /** Raised by every open, so a replacing menu is laid out and measured afresh. */
  serial: number;
};

type ContextMenuLayerProps = { menu: OpenMenu; onClose(): void };

/** The open menu: kept inside the window, closed by any interaction elsewhere. */
export function ContextMenuLayer({ menu, onClose }: ContextMenuLayerProps) {
  const ref = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState({ x: menu.x, y: menu.y });

  useLayoutEffect(() => {
    const box = ref.current?.getBoundingClientRect();
    if (!box) return;
    setPosition(
      clampMenuPosition(
        { x: menu.x, y: menu.y },
        { width: box.width, height: box.height },
        { width: window.innerWidth, height: window.innerHeight },
      ),
    );
  }, [menu.x, menu.y]);

  const choose = (item: ContextMenuItem) => {
    if (item.disabled) return;
    menu.onAction(item.key);
    onClose();
  };
  const chooseRef = useRef(choose);
  chooseRef.current = choose;

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") return onClose();
      if (e.repeat || isEditableOrDialog(e.target)) return;
      const item = itemForKey(menu.items, e);
      if (!item) return;
      e.preventDefault();
      chooseRef.current(item);
    };
    const onPointer = (e: PointerEvent) => {
      if (!(e.target instanceof Node) || !ref.current?.contains(e.target)) onClose();
    };
    window.addEventListener("keydown", onKey);
    window.addEventListener("pointerdown", onPointer, true);
    window.addEventListener("scroll", onClose, true);
    window.addEventListener("resize", onClose);
    return () => {
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("pointerdown", onPointer, true);
      window.removeEventListener("scroll", onClose, true);
      window.removeEventListener("resize", onClose);
    };
  }, [menu.items, onClose]);

  return (
    <div
      ref={ref}
      role="menu"
      aria-label="Context menu"
      className="fixed z-[10000] min-w-44 max-w-64 overflow-hidden rounded-lg border border-pm-border bg-pm-panel py-1 text-[13px] text-pm-text shadow-xl"
      style={{ left: position.x, top: position.y }}
      onContextMenu={(e) => e.preventDefault()}
    >
      {menu.items.map((item) => (
        <button
          key={item.key}
          type="button"
          role="menuitem"
          disabled={item.disabled}
          aria-disabled={item.disabled || undefined}
          aria-keyshortcuts={item.shortcut}
          className={`flex w-full items-center gap-3 px-3 py-1.5 text-left enabled:hover:bg-pm-bg-3 disabled:opacity-50 ${
            item.danger ? "text-danger" : ""
          }`}
          onClick={() => choose(item)}
        >
          <span className="min-w-0 flex-1 truncate">{item.label}</span>
          {item.shortcut ? (
            <span className="flex shrink-0 gap-0.5 text-pm-dim" aria-hidden>
              {shortcutTokens(item.shortcut).map((token, i) => (
                <kbd key={i} className="rounded border border-pm-border bg-pm-bg-3 px-1 font-sans text-[10px] leading-4">
                  {token}
                </kbd>
              ))}
            </span>
          ) : null}
        </button>
      ))}
    </div>
  );
}
