// Which tabs the strip shows and how each one is labelled.
import type { RequestTab } from "../tabs/tabs_store";
import { isDraftTab, isExampleTab } from "../tabs/tabs_store";
import { sameId } from "../tree_helpers";

export const TAB_DRAG_TYPE = "application/x-kobu-tab";

export type TabMenuAction = "close" | "close-others" | "close-all" | "next";

/** Tabs of the current project that are not hidden; a tab without a project always shows. */
export function visibleTabs(tabs: readonly RequestTab[], projectId: number | null | undefined): RequestTab[] {
  return tabs.filter(
    (tab) =>
      !tab.isHidden &&
      (projectId === null || projectId === undefined || tab.projectId === undefined || tab.projectId === null || sameId(tab.projectId, projectId)),
  );
}

const methodText = (value: unknown) => (typeof value === "string" && value.trim() !== "" ? value.trim().toUpperCase() : null);

/** An example tab shows its example's method, else its request's; "GET" when neither says. */
export function tabMethod(tab: RequestTab): string {
  if (isExampleTab(tab)) {
    const example = tab.sourceExamples.find((e) => sameId(e.id, tab.exampleId));
    const own = methodText(example?.method);
    if (own) return own;
  }
  return methodText(tab.request?.method) ?? "GET";
}

export type TabBadges = { example: boolean; draft: boolean; dirtyDot: boolean };

export function tabBadges(tab: RequestTab): TabBadges {
  const draft = isDraftTab(tab);
  return {
    example: isExampleTab(tab),
    draft,
    dirtyDot: tab.isDirty && tab.requestId !== undefined && tab.requestId !== null,
  };
}

/** The tab that "Next tab" selects, or none on the last visible tab. */
export function nextVisibleTab(visible: readonly RequestTab[], tab: RequestTab): RequestTab | null {
  const at = visible.findIndex((t) => t.id === tab.id);
  return at >= 0 && at < visible.length - 1 ? visible[at + 1] : null;
}

/** The tabs a menu action closes, in order. */
export function tabsClosedBy(action: TabMenuAction, visible: readonly RequestTab[], tab: RequestTab): RequestTab[] {
  switch (action) {
    case "close":
      return [tab];
    case "close-others":
      return visible.filter((t) => t.id !== tab.id);
    case "close-all":
      return [...visible];
    default:
      return [];
  }
}

/** How far the row must scroll to show the active tab whole: negative to the left. */
export function scrollToReveal(
  row: { left: number; right: number },
  tab: { left: number; right: number },
  margin = 8,
): number {
  if (tab.left < row.left) return tab.left - row.left - margin;
  if (tab.right > row.right) return tab.right - row.right + margin;
  return 0;
}
