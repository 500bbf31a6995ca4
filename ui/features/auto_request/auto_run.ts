// One run over a project's targets: rows change one at a time, each change is written to
// the project's history, answered requests become examples, and a stop skips what is left.
import type { Id } from "../../service/records";
import type { DisplayResponse } from "../../request/example_response";
import { toExamplePayload, type ExamplePayload } from "../../request/example_payload";
import { toEditorRequest } from "../../request/stored_request";
import type { VariableLike } from "../../request/substitute_variables";
import { writeAutoRequestHistory } from "./auto_request_history";
import { runOneAutoRequest, type AutoRunProxy, type AutoRunSend } from "./run_one";
import { idleRows, type AutoRunRow, type AutoRunTarget } from "./run_targets";

export const autoRunTexts = {
  cancelled: "Cancelled",
  exampleSaveFailed: "Response received but example save failed",
  finished: "Auto request run finished",
} as const;

export type AutoRunExample = ExamplePayload & { name: string };

export type AutoRunDeps = {
  workspaceId: Id;
  projectId: Id;
  targets: readonly AutoRunTarget[];
  /** The variables of the project a request belongs to, read when that request is sent. */
  variablesFor: (projectId: number) => readonly VariableLike[];
  proxy: () => AutoRunProxy;
  saveExample: (requestId: number, example: AutoRunExample) => Promise<unknown>;
  isStopped: () => boolean;
  onRows: (rows: AutoRunRow[]) => void;
  send?: AutoRunSend;
};

export function autoRunExample(target: AutoRunTarget, response: DisplayResponse): AutoRunExample {
  const stored = toEditorRequest(target.request);
  const name = typeof target.request.name === "string" ? target.request.name : stored.name;
  return { ...toExamplePayload(stored, response), name: `${name} — ${response.status}` };
}

export async function runAutoRequests(deps: AutoRunDeps): Promise<AutoRunRow[]> {
  let rows = idleRows(deps.targets);
  const commit = (next: AutoRunRow[]) => {
    rows = next;
    writeAutoRequestHistory(deps.workspaceId, deps.projectId, rows);
    deps.onRows(rows);
  };
  const update = (index: number, change: Partial<AutoRunRow>) =>
    commit(rows.map((row, i) => (i === index ? { ...row, ...change } : row)));

  commit(rows);
  for (let index = 0; index < rows.length; index++) {
    if (deps.isStopped()) {
      update(index, { status: "skipped", message: autoRunTexts.cancelled });
      continue;
    }
    const target = rows[index].target;
    update(index, { status: "running", statusCode: null, message: null, durationMs: null });
    const started = performance.now();
    const outcome = await runOneAutoRequest(target, deps.variablesFor(target.projectId), deps.proxy(), deps.send);
    const measured = Math.round(performance.now() - started);
    if ("error" in outcome) {
      update(index, { status: "error", message: outcome.error, durationMs: measured });
      continue;
    }
    const response = outcome.response;
    update(index, {
      status: "success",
      statusCode: response.status,
      message: response.statusText,
      durationMs: response.timeMs || measured,
    });
    try {
      await deps.saveExample(target.requestId, autoRunExample(target, response));
    } catch {
      update(index, { message: autoRunTexts.exampleSaveFailed });
    }
  }
  return rows;
}
