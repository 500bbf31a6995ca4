import { editorSubTabs, type EditorRequest, type EditorSubTab } from "../editor_request";
import { subTabBadge, subTabLabels } from "./editor_sub_tabs";

type RequestSubTabsProps = {
  request: EditorRequest;
  active: EditorSubTab;
  equalWidthTabs?: boolean;
  onSelect(tab: EditorSubTab): void;
};

export function RequestSubTabs({ request, active, equalWidthTabs = false, onSelect }: RequestSubTabsProps) {
  return (
    <div
      role="tablist"
      aria-label="Request"
      className={`shrink-0 border-b border-pm-border px-2 ${equalWidthTabs ? "pm-tab-row--equal pm-side-tab-bar" : "flex items-end gap-1"}`}
    >
      {editorSubTabs.map((tab) => {
        const badge = subTabBadge(tab, request);
        return (
          <button
            key={tab}
            type="button"
            role="tab"
            id={`request-subtab-${tab}`}
            aria-selected={tab === active}
            aria-controls="request-subtab-panel"
            data-active={tab === active ? "true" : "false"}
            className="pm-tab-btn inline-flex items-center justify-center gap-1.5"
            onClick={() => onSelect(tab)}
          >
            {subTabLabels[tab]}
            {badge > 0 ? (
              <span className="min-w-4 rounded-full bg-primary-50 px-1 text-[10px] font-semibold leading-4 text-pm-orange">
                {badge}
              </span>
            ) : null}
          </button>
        );
      })}
    </div>
  );
}
