// The overlay over the whole screen while the workspace list loads, in the shape of
// the screen it covers.
import { Skeleton } from "@heroui/react";

export function LoadingScreen() {
  return (
    <div aria-busy="true" aria-label="Loading application" className="fixed inset-0 z-50 flex flex-col bg-pm-bg">
      <div className="flex h-12 items-center gap-3 border-b border-pm-border px-3">
        <Skeleton className="h-8 w-8 rounded-md" />
        <Skeleton className="h-4 w-32 rounded" />
        <span className="flex-1" />
        <Skeleton className="h-7 w-28 rounded-full" />
        <Skeleton className="h-8 w-8 rounded-full" />
      </div>
      <div className="flex min-h-0 flex-1">
        <div className="flex w-[300px] flex-col gap-3 border-r border-pm-border p-3">
          <Skeleton className="h-9 w-full rounded-md" />
          <Skeleton className="h-4 w-[90%] rounded" />
          <Skeleton className="h-4 w-[70%] rounded" />
        </div>
        <BodyShapes />
      </div>
    </div>
  );
}

function BodyShapes() {
  return (
    <div className="flex min-w-0 flex-1 flex-col gap-4 p-5">
      <Skeleton className="h-10 w-full max-w-3xl rounded-md" />
      <Skeleton className="w-full flex-1 rounded-md" />
    </div>
  );
}

/** The body's placeholder while the tree loads. */
export function BodySkeleton() {
  return (
    <div aria-busy="true" aria-label="Loading" className="flex min-h-0 flex-1 flex-col bg-pm-bg-2">
      <BodyShapes />
    </div>
  );
}
