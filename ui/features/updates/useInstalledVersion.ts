import { useEffect, useState } from "react";
import { getVersion } from "../../shell/desktop";
import { isDesktop } from "../../request/send_bridge";

/** The installed version, asked of the shell once; null outside it or when it cannot tell. */
export function useInstalledVersion(): string | null {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    if (!isDesktop()) return;
    let live = true;
    getVersion().then(
      (v) => live && setVersion(typeof v === "string" && v.trim() !== "" ? v : null),
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);
  return version;
}
