// The version shown in the sidebar's footer: the installed one inside the desktop
// shell, the build's own in a plain browser.
import { useEffect, useState } from "react";
import { version as buildVersion } from "../../package.json";
import { isDesktop } from "../../shell/desktop/ipc";
import { getVersion } from "../../shell/desktop/app";

export function useInstalledVersion(): string | null {
  const [version, setVersion] = useState<string | null>(isDesktop ? null : buildVersion);
  useEffect(() => {
    if (!isDesktop) return;
    let live = true;
    getVersion()
      .then((v) => live && setVersion(typeof v === "string" && v.trim() !== "" ? v.trim() : buildVersion))
      .catch(() => live && setVersion(buildVersion));
    return () => {
      live = false;
    };
  }, []);
  return version;
}
