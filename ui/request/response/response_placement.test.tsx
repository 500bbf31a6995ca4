import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import {
  readResponsePlacement,
  responsePanelConfig,
  saveResponsePlacement,
  type ResponsePlacement,
} from "./response_placement";
import { ResizablePanel } from "./ResizablePanel";
import { SplitPane } from "./SplitPane";
import { usePersistedSize } from "./usePersistedSize";

afterEach(() => localStorage.clear());

describe("readResponsePlacement", () => {
  it.each([
    [null, null, "bottom"],
    [null, "split", "right"],
    [null, "stacked", "bottom"],
    ["left", null, "right"],
    ["top", "split", "bottom"],
    ["right", null, "right"],
    ["sideways", "split", "right"],
  ])("placement %s with the older key %s reads %s", (placement, old, expected) => {
    if (placement) localStorage.setItem("kobu-pm-response-placement", placement);
    if (old) localStorage.setItem("kobu-pm-workspace-layout", old);
    expect(readResponsePlacement()).toBe(expected);
  });

  it("saves any side placement as right and anything else as bottom", () => {
    saveResponsePlacement("left");
    expect(localStorage.getItem("kobu-pm-response-placement")).toBe("right");
    saveResponsePlacement("top");
    expect(localStorage.getItem("kobu-pm-response-placement")).toBe("bottom");
  });
});

describe("usePersistedSize", () => {
  it.each([
    ["50", 140],
    ["10000", 720],
    ["tall", 320],
    [null, 320],
    ["400", 400],
  ])("a stored height of %s reads as %s", (stored, expected) => {
    if (stored !== null) localStorage.setItem("kobu-pm-response-height", stored);
    const c = responsePanelConfig("bottom");
    const { result } = renderHook(() => usePersistedSize(c.storageKey, c.defaultSize, c.minSize, c.maxSize));
    expect(result.current[0]).toBe(expected);
  });

  it("brings back the height last stored for bottom after switching to right and back", () => {
    const { result, rerender } = renderHook(({ p }: { p: ResponsePlacement }) => {
      const c = responsePanelConfig(p);
      return usePersistedSize(c.storageKey, c.defaultSize, c.minSize, c.maxSize);
    }, { initialProps: { p: "bottom" as ResponsePlacement } });
    act(() => result.current[1](500));
    rerender({ p: "right" });
    expect(result.current[0]).toBe(440);
    act(() => result.current[1](2000));
    expect(localStorage.getItem("kobu-pm-response-width")).toBe("900");
    rerender({ p: "bottom" });
    expect(result.current[0]).toBe(500);
  });
});

function BottomSplit() {
  const c = responsePanelConfig("bottom");
  const [size, setSize] = usePersistedSize(c.storageKey, c.defaultSize, c.minSize, c.maxSize);
  const [seen, setSeen] = useState<number[]>([]);
  return (
    <>
      <SplitPane
        direction={c.direction}
        size={size}
        minSize={c.minSize}
        maxSize={c.maxSize}
        onSizeChange={(s) => {
          setSize(s);
          setSeen((all) => [...all, s]);
        }}
        editor={<p>editor</p>}
        response={<p>response</p>}
      />
      <output aria-label="size">{size}</output>
      <output aria-label="moves">{seen.length}</output>
    </>
  );
}

describe("SplitPane", () => {
  it("grows the response when dragged up, holds the minimum, and stops at pointer-up", () => {
    render(<BottomSplit />);
    const divider = screen.getByRole("separator");
    expect(divider.getAttribute("aria-orientation")).toBe("horizontal");
    fireEvent.pointerDown(divider, { clientY: 500 });
    expect(document.body.style.cursor).toBe("row-resize");
    expect(document.body.style.userSelect).toBe("none");
    fireEvent.pointerMove(document, { clientY: 400 });
    expect(screen.getByLabelText("size").textContent).toBe("420");
    fireEvent.pointerMove(document, { clientY: 800 });
    expect(screen.getByLabelText("size").textContent).toBe("140");
    fireEvent.pointerUp(document);
    expect(document.body.style.cursor).toBe("");
    expect(document.body.style.userSelect).toBe("");
    fireEvent.pointerMove(document, { clientY: 100 });
    expect(screen.getByLabelText("moves").textContent).toBe("2");
    expect(localStorage.getItem("kobu-pm-response-height")).toBe("140");
  });

  it("gives the cursor back when the split goes away during a drag", () => {
    const { unmount } = render(<BottomSplit />);
    fireEvent.pointerDown(screen.getByRole("separator"), { clientY: 500 });
    unmount();
    expect(document.body.style.cursor).toBe("");
  });
});

describe("ResizablePanel", () => {
  it.each([
    ["ltr", 100, 400],
    ["rtl", -100, 400],
  ])("with edge end in %s grows when dragged by %s px", (dir, dx, expected) => {
    render(
      <div dir={dir} style={{ direction: dir as "ltr" | "rtl" }}>
        <ResizablePanel direction="horizontal" defaultSize={300} minSize={200} maxSize={520} storageKey="kobu-pm-sidebar-width">
          <p>tree</p>
        </ResizablePanel>
      </div>,
    );
    fireEvent.pointerDown(screen.getByRole("separator"), { clientX: 300 });
    fireEvent.pointerMove(document, { clientX: 300 + dx });
    fireEvent.pointerUp(document);
    expect(localStorage.getItem("kobu-pm-sidebar-width")).toBe(String(expected));
  });
});
