// The entries of one tab's menu in the tab strip.
import type { ContextMenuItem } from "./context_menu_rules";

type TabLike = { id: string };

export function tabMenuItems(tab: TabLike, visibleTabs: readonly TabLike[]): ContextMenuItem[] {
  const items: ContextMenuItem[] = [{ key: "close", label: "Close", danger: true }];
  if (visibleTabs.length > 1) {
    items.push({ key: "close-others", label: "Close others", danger: true });
    items.push({ key: "close-all", label: "Close all", danger: true });
  }
  const at = visibleTabs.findIndex((t) => t.id === tab.id);
  if (at >= 0 && at < visibleTabs.length - 1) items.push({ key: "next", label: "Next tab" });
  return items;
}
