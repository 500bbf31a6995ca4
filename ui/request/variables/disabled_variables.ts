// Variables switched off on this device, per workspace and project. They stay with the
// service and in the editor but are not in effect; nothing of this leaves the device.
import type { Id } from "../../service/records";

export const DISABLED_VARIABLES_KEY = "kobu-project-env-disabled-v1";

export type DisabledSet = Record<string, Record<string, number[]>>;

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The stored set; anything that is not a JSON object (or a failed read) counts as empty. */
export function readDisabledSet(storage: Pick<Storage, "getItem"> | undefined = globalThis.localStorage): DisabledSet {
  try {
    const parsed: unknown = JSON.parse(storage?.getItem(DISABLED_VARIABLES_KEY) ?? "");
    if (!isPlainObject(parsed)) return {};
    const set: DisabledSet = {};
    for (const [workspace, projects] of Object.entries(parsed)) {
      if (!isPlainObject(projects)) continue;
      set[workspace] = {};
      for (const [project, ids] of Object.entries(projects)) {
        if (Array.isArray(ids)) set[workspace][project] = ids.map(Number).filter(Number.isFinite);
      }
    }
    return set;
  } catch {
    return {};
  }
}

export function writeDisabledSet(set: DisabledSet, storage: Pick<Storage, "setItem"> | undefined = globalThis.localStorage): void {
  try {
    storage?.setItem(DISABLED_VARIABLES_KEY, JSON.stringify(set));
  } catch {
    // storage full or refused: the set lives on for this run
  }
}

export function isDisabled(set: DisabledSet, workspaceId: Id | null, projectId: Id | null, variableId: Id): boolean {
  if (workspaceId === null || projectId === null) return false;
  return (set[String(workspaceId)]?.[String(projectId)] ?? []).includes(Number(variableId));
}

export function withVariableActive(set: DisabledSet, workspaceId: Id, projectId: Id, variableId: Id, active: boolean): DisabledSet {
  const w = String(workspaceId);
  const p = String(projectId);
  const id = Number(variableId);
  const current = set[w]?.[p] ?? [];
  const next = active ? current.filter((x) => x !== id) : current.includes(id) ? current : [...current, id];
  return { ...set, [w]: { ...set[w], [p]: next } };
}
