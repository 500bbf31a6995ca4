import type { SplitDirection } from "./response_placement";

type SplitDividerProps = {
  direction: SplitDirection;
  onPointerDown: (event: React.PointerEvent) => void;
};

/** A 1 px line with a grab zone 3 px beyond it on either side. */
export function SplitDivider({ direction, onPointerDown }: SplitDividerProps) {
  const horizontal = direction === "horizontal";
  return (
    <div
      role="separator"
      aria-orientation={horizontal ? "vertical" : "horizontal"}
      onPointerDown={onPointerDown}
      className={`group relative shrink-0 touch-none bg-pm-border hover:bg-pm-orange active:bg-pm-orange ${
        horizontal ? "w-px cursor-col-resize" : "h-px cursor-row-resize"
      }`}
    >
      <span aria-hidden className={`absolute ${horizontal ? "inset-y-0 -left-[3px] -right-[3px]" : "inset-x-0 -top-[3px] -bottom-[3px]"}`} />
    </div>
  );
}
