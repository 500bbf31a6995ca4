import type { AvatarTone } from "./workspace_switcher_rules";

/** A small square with a workspace's initials, toned by its place in the list. */
export function WorkspaceAvatar({ initials, tone, size = 24 }: { initials: string; tone: AvatarTone; size?: number }) {
  return (
    <span
      aria-hidden
      data-tone={tone}
      className="pm-ws-avatar inline-flex shrink-0 items-center justify-center rounded-md text-[10px] font-bold"
      style={{ width: size, height: size }}
    >
      {initials}
    </span>
  );
}
