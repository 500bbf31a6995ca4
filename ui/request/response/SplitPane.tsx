import { type ReactNode, useRef } from "react";
import { clampSize, type SplitDirection } from "./response_placement";
import { SplitDivider } from "./SplitDivider";
import { useDividerDrag } from "./useDividerDrag";

export type SplitPaneProps = {
  direction: SplitDirection;
  size: number;
  minSize: number;
  maxSize: number;
  onSizeChange: (size: number) => void;
  editor: ReactNode;
  response: ReactNode;
  responseFirst?: boolean;
};

/** Editor area, divider and response area; the response area has the given size. */
export function SplitPane({ direction, size, minSize, maxSize, onSizeChange, editor, response, responseFirst = false }: SplitPaneProps) {
  const startSize = useRef(size);
  const horizontal = direction === "horizontal";
  // Moving the divider towards the response area makes it smaller.
  const sign = responseFirst ? 1 : -1;
  const onPointerDown = useDividerDrag(
    direction,
    () => (startSize.current = size),
    (delta) => onSizeChange(clampSize(startSize.current + sign * delta, minSize, maxSize)),
  );
  const responseStyle = horizontal ? { width: size, minWidth: minSize } : { height: size, minHeight: minSize };
  const editorArea = <div className="min-h-0 min-w-0 flex-1 overflow-hidden">{editor}</div>;
  const responseArea = (
    <div className="shrink-0 overflow-hidden" style={responseStyle}>
      {response}
    </div>
  );
  return (
    <div className={`flex h-full w-full min-h-0 min-w-0 ${horizontal ? "flex-row" : "flex-col"}`}>
      {responseFirst ? responseArea : editorArea}
      <SplitDivider direction={direction} onPointerDown={onPointerDown} />
      {responseFirst ? editorArea : responseArea}
    </div>
  );
}
