// The look every round icon button on the header's right shares.
export const HEADER_ACTION_BUTTON_CLASS =
  "pm-header-action-btn h-8 w-8 min-w-8 rounded-full text-pm-muted data-[hover=true]:bg-pm-bg-3";

export const HEADER_ICON_PROPS = { width: 18, height: 18, strokeWidth: 2 } as const;

export const HEADER_TITLE = "Kobu";
export const HEADER_SUBTITLE = "API Client · by Ornel";
