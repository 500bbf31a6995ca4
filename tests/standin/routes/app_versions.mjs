// The published release list, set by tests through a control.

import { ok } from "../lib/http.mjs";
import { collection } from "../lib/state.mjs";
import { liveEvents } from "./tree_store.mjs";

const releases = () => collection("app_versions");

export default function register(api) {
  api.get("/appVersions", () => ok([...releases().values()]));

  // [{version, status, description, mac_url, ...}] replaces the list.
  api.control("POST", "/app-versions", ({ body }) => {
    releases().clear();
    (Array.isArray(body) ? body : []).forEach((release, index) => releases().set(index, release));
    return ok();
  });

  // The live events the changes so far broadcast, oldest first.
  api.control("GET", "/live-events", () => ({ status: 200, body: [...liveEvents().values()] }));
}
