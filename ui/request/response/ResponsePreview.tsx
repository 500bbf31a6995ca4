import { memo, useMemo } from "react";
import { previewDocument } from "./response_view";

type ResponsePreviewProps = { body: string; theme: "light" | "dark" };

/**
 * The body rendered as a page. The frame may run its scripts, in an opaque origin:
 * no access to the app, its storage, cookies or bridge, no forms, pop-ups or top navigation.
 */
function ResponsePreviewInner({ body, theme }: ResponsePreviewProps) {
  const doc = useMemo(() => previewDocument(body, theme), [body, theme]);
  return (
    <div className="flex h-full flex-col">
      <div className="flex h-9 shrink-0 items-center gap-2 border-b border-pm-border bg-pm-bg-2 px-3">
        <span aria-hidden className="flex gap-1.5">
          <span className="h-2.5 w-2.5 rounded-full bg-pm-danger" />
          <span className="h-2.5 w-2.5 rounded-full bg-pm-warning" />
          <span className="h-2.5 w-2.5 rounded-full bg-success" />
        </span>
        <span className="text-[11px] font-medium text-pm-muted">Live Preview</span>
      </div>
      <iframe title="Response Preview" sandbox="allow-scripts" srcDoc={doc} className="min-h-0 w-full flex-1 border-0 bg-pm-panel" />
    </div>
  );
}

export const ResponsePreview = memo(ResponsePreviewInner);
