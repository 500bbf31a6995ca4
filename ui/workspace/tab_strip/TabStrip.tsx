// The row of open tabs above the request editor: select, close, reorder by drag, and
// the active tab's menu.
import { memo, useEffect, useMemo, useRef, useState, type DragEvent, type KeyboardEvent, type MouseEvent } from "react";
import { X } from "lucide-react";
import { methodClassName } from "../../request/editor_request";
import { useAppContextMenu } from "../../shell/context_menu/useAppContextMenu";
import { TabContextMenu } from "../../shell/context_menu/TabContextMenu";
import { useTabsStore, type RequestTab } from "../tabs/tabs_store";
import {
  TAB_DRAG_TYPE,
  nextVisibleTab,
  scrollToReveal,
  tabBadges,
  tabMethod,
  tabsClosedBy,
  visibleTabs,
  type TabMenuAction,
} from "./tab_strip_rules";

export type ExtraTab = { id: string; title: string; isActive: boolean; onSelect: () => void; onClose: () => void };

export type TabStripProps = {
  onSelectTab: (tab: RequestTab) => void;
  onCloseTab: (tab: RequestTab) => void;
  projectId: number | null | undefined;
  extraTab?: ExtraTab | null;
};

const isActivationKey = (e: KeyboardEvent) => e.key === "Enter" || e.key === " ";

function TabStripInner({ onSelectTab, onCloseTab, projectId, extraTab }: TabStripProps) {
  const tabs = useTabsStore((s) => s.tabs);
  const activeTabId = useTabsStore((s) => s.activeTabId);
  const setActiveTab = useTabsStore((s) => s.setActiveTab);
  const reorderTabs = useTabsStore((s) => s.reorderTabs);
  const { openAt } = useAppContextMenu();
  const shown = useMemo(() => visibleTabs(tabs, projectId), [tabs, projectId]);
  const dragged = useRef<string | null>(null);
  const [draggingId, setDraggingId] = useState<string | null>(null);
  const [dropId, setDropId] = useState<string | null>(null);
  const row = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const el = row.current;
    const active = el?.querySelector<HTMLElement>('[role="tab"][aria-selected="true"]');
    if (!el || !active) return;
    const by = scrollToReveal(el.getBoundingClientRect(), active.getBoundingClientRect());
    if (by !== 0) el.scrollBy?.({ left: by, behavior: "smooth" });
  }, [activeTabId]);

  if (shown.length === 0 && !extraTab) return null;

  const select = (tab: RequestTab) => {
    setActiveTab(tab.id);
    onSelectTab(tab);
  };
  const close = (event: MouseEvent, tab: RequestTab) => {
    event.stopPropagation();
    event.preventDefault();
    onCloseTab(tab);
  };
  const onMenu = (action: string, tab: RequestTab) => {
    select(tab);
    const key = action as TabMenuAction;
    if (key === "next") {
      const next = nextVisibleTab(shown, tab);
      if (next) select(next);
      return;
    }
    for (const closing of tabsClosedBy(key, shown, tab)) onCloseTab(closing);
  };
  const sourceOf = (e: DragEvent) => dragged.current ?? (e.dataTransfer?.getData(TAB_DRAG_TYPE) || null);
  const clearDrag = () => {
    dragged.current = null;
    setDraggingId(null);
    setDropId(null);
  };
  const extraActive = extraTab?.isActive === true;

  return (
    <div className="relative min-h-12 border-b border-pm-border bg-pm-bg">
      <div ref={row} role="tablist" aria-label="Open tabs" className="no-scrollbar flex h-full min-h-12 items-end gap-1 overflow-x-auto px-2">
        {extraTab ? (
          <div
            role="tab"
            tabIndex={0}
            aria-selected={extraTab.isActive}
            data-app-context-menu=""
            data-active={extraTab.isActive ? "true" : "false"}
            className="pm-tab-btn group flex h-10 min-w-[100px] max-w-[200px] shrink-0 items-center gap-2 px-3 text-[13px]"
            onClick={extraTab.onSelect}
            onKeyDown={(e) => {
              if (!isActivationKey(e)) return;
              e.preventDefault();
              extraTab.onSelect();
            }}
            onContextMenu={(e) => {
              e.preventDefault();
              extraTab.onSelect();
              openAt(e.clientX, e.clientY, [{ key: "close", label: "Close" }], () => extraTab.onClose());
            }}
          >
            <span className="min-w-0 flex-1 truncate">{extraTab.title}</span>
            <CloseButton title={extraTab.title} visible={extraTab.isActive} onClick={(e) => {
              e.stopPropagation();
              extraTab.onClose();
            }} />
          </div>
        ) : null}
        {shown.map((tab) => {
          const active = !extraActive && tab.id === activeTabId;
          const badges = tabBadges(tab);
          const method = tabMethod(tab);
          return (
            <TabContextMenu key={tab.id} tab={tab} visibleTabs={shown} isActive={active} onAction={onMenu}>
              <div
                role="tab"
                tabIndex={0}
                aria-selected={active}
                draggable
                data-active={active ? "true" : "false"}
                data-dragging={draggingId === tab.id ? "true" : "false"}
                data-drop-over={dropId === tab.id ? "true" : "false"}
                className="pm-tab-btn group flex h-10 min-w-[100px] max-w-[200px] shrink-0 items-center gap-1.5 px-3 text-[13px] data-[dragging=true]:opacity-50 data-[drop-over=true]:ring-1 data-[drop-over=true]:ring-pm-orange"
                onClick={() => select(tab)}
                onKeyDown={(e) => {
                  if (!isActivationKey(e)) return;
                  e.preventDefault();
                  select(tab);
                }}
                onAuxClick={(e) => e.button === 1 && close(e, tab)}
                onMouseDown={(e) => e.button === 1 && e.preventDefault()}
                onDragStart={(e) => {
                  dragged.current = tab.id;
                  setDraggingId(tab.id);
                  e.dataTransfer?.setData(TAB_DRAG_TYPE, tab.id);
                  if (e.dataTransfer) e.dataTransfer.effectAllowed = "move";
                }}
                onDragOver={(e) => {
                  const source = sourceOf(e);
                  if (!source || source === tab.id) return;
                  e.preventDefault();
                  if (e.dataTransfer) e.dataTransfer.dropEffect = "move";
                  setDropId(tab.id);
                }}
                onDragLeave={() => setDropId((id) => (id === tab.id ? null : id))}
                onDrop={(e) => {
                  e.preventDefault();
                  const source = sourceOf(e);
                  clearDrag();
                  if (source && source !== tab.id) reorderTabs(source, tab.id);
                }}
                onDragEnd={clearDrag}
              >
                <span className={`shrink-0 text-[10px] font-bold ${methodClassName(method)}`}>{method}</span>
                <span className="min-w-0 flex-1 truncate">{tab.title}</span>
                {badges.example ? (
                  <span title="Example" className="shrink-0 rounded bg-pm-bg-3 px-1 text-[9px] font-bold text-pm-muted">
                    EX
                  </span>
                ) : null}
                {badges.draft ? (
                  <span title="Unsaved draft" className="shrink-0 rounded px-1 text-[9px] font-semibold text-pm-warning">
                    draft
                  </span>
                ) : null}
                {badges.dirtyDot ? <span title="Unsaved changes" className="h-1.5 w-1.5 shrink-0 rounded-full bg-pm-orange" /> : null}
                <CloseButton title={tab.title} visible={active} onClick={(e) => close(e, tab)} />
              </div>
            </TabContextMenu>
          );
        })}
        <span aria-hidden className="w-2 shrink-0" />
      </div>
      <span aria-hidden className="pointer-events-none absolute bottom-0 right-0 top-0 w-8 bg-gradient-to-l from-pm-bg to-transparent" />
    </div>
  );
}

function CloseButton({ title, visible, onClick }: { title: string; visible: boolean; onClick: (e: MouseEvent) => void }) {
  return (
    <button
      type="button"
      aria-label={`Close ${title}`}
      className={`flex h-4 w-4 shrink-0 items-center justify-center rounded text-pm-muted hover:bg-pm-bg-3 hover:text-pm-text ${visible ? "" : "opacity-0 group-hover:opacity-100"}`}
      onClick={onClick}
    >
      <X size={12} />
    </button>
  );
}

export const TabStrip = memo(TabStripInner);
