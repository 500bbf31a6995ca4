import { Tooltip } from "@heroui/react";
import { useInstalledVersion } from "./useInstalledVersion";

/** "v" and the installed version in the workspace toolbar; nothing outside the desktop shell. */
export function InstalledVersionLabel() {
  const version = useInstalledVersion();
  if (!version) return null;
  return (
    <Tooltip content="Installed app version" delay={400}>
      <span
        className="hidden font-mono text-[11px] tabular-nums text-pm-dim sm:inline"
      >
        v{version}
      </span>
    </Tooltip>
  );
}
