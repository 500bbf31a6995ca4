// Three shimmering text lines shown while a list loads.
import { Skeleton } from "@heroui/react";

export function TextLinesSkeleton() {
  return (
    <div aria-busy="true" aria-label="Loading" className="flex flex-col gap-2.5 p-3">
      {["w-full", "w-[85%]", "w-[60%]"].map((width) => (
        <Skeleton key={width} className={`h-4 rounded ${width}`} />
      ))}
    </div>
  );
}
