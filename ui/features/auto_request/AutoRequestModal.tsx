// "Auto Request": runs every request of a picked project in tree order and lists each
// outcome; the last results stay per project on this device.
import { Button, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader, Progress } from "@heroui/react";
import { ChevronDown, Play, Square, Zap } from "lucide-react";
import { methodClassName } from "../../request/editor_request";
import { AutoRunStatusChip } from "./AutoRunStatusChip";
import type { AutoRunRow } from "./run_targets";
import { useAutoRequestModal, type AutoRequestModalProps } from "./useAutoRequestModal";

export type { AutoRequestModalProps };

export function AutoRequestModal(props: AutoRequestModalProps) {
  const m = useAutoRequestModal(props);
  const { done, total, percent } = m.progress;
  return (
    <Modal isOpen={props.isOpen} size="3xl" scrollBehavior="inside" placement="center" onOpenChange={(open) => !open && m.close()}>
      <ModalContent className="border border-pm-border bg-pm-bg-2 text-pm-text">
        <ModalHeader className="flex flex-col items-start gap-1">
          <span className="flex items-center gap-1.5 text-[11px] font-semibold uppercase tracking-wide text-primary">
            <Zap size={13} aria-hidden />
            Auto Request
          </span>
          <h2 className="text-[15px] font-semibold">Run project endpoints</h2>
          <p className="text-xs font-normal text-pm-muted">
            Pick a project, run all requests, keep previous results, and save responses as examples.
          </p>
        </ModalHeader>
        <ModalBody className="gap-3">
          <label className="flex max-w-xs flex-col gap-1.5">
            <span className="text-[12px] font-medium">Project</span>
            <span className="relative flex">
              {/* The native look ignores the palette in dark; the chevron is drawn here instead. */}
              <select
                aria-label="Project"
                value={m.picked}
                disabled={m.isRunning}
                onChange={(e) => m.chooseProject(e.target.value)}
                className="h-9 w-full appearance-none rounded-md border border-pm-border bg-pm-input pl-2 pr-8 text-[12px] text-pm-text outline-none focus:border-pm-orange disabled:opacity-60"
              >
                {m.projects.map((project) => (
                  <option key={String(project.id)} value={String(project.id)}>
                    {project.name}
                  </option>
                ))}
              </select>
              <ChevronDown size={14} aria-hidden className="pointer-events-none absolute right-2 top-1/2 -translate-y-1/2 text-pm-muted" />
            </span>
          </label>
          <div className="flex flex-col gap-1.5">
            <div className="flex items-center justify-between text-xs text-pm-muted">
              <span>
                {done}/{total} completed
              </span>
              <span>{percent}%</span>
            </div>
            <Progress aria-label="Auto request progress" size="sm" value={percent} color={m.isRunning ? "primary" : "success"} />
          </div>
          <div className="max-h-[min(52vh,28rem)] overflow-y-auto rounded-lg border border-pm-border">
            {m.rows.length === 0 ? (
              <p className="px-3 py-6 text-center text-xs text-pm-muted">No requests in this project.</p>
            ) : (
              <ul aria-label="Requests" className="divide-y divide-pm-border">
                {m.rows.map((row) => (
                  <AutoRunRowItem key={row.target.requestId} row={row} />
                ))}
              </ul>
            )}
          </div>
        </ModalBody>
        <ModalFooter>
          <Button variant="flat" startContent={<Square size={14} aria-hidden />} isDisabled={!m.isRunning} onPress={m.stop}>
            Stop
          </Button>
          <Button
            color="primary"
            startContent={<Play size={14} aria-hidden />}
            isDisabled={m.isRunning || m.targets.length === 0}
            onPress={() => void m.runAll()}
          >
            {m.isRunning ? "Running…" : "Run all"}
          </Button>
        </ModalFooter>
      </ModalContent>
    </Modal>
  );
}

function AutoRunRowItem({ row }: { row: AutoRunRow }) {
  const request = row.target.request;
  const method = typeof request.method === "string" && request.method ? request.method : "GET";
  const name = typeof request.name === "string" ? request.name : "";
  const url = typeof request.url === "string" ? request.url : "";
  return (
    <li aria-label={name} className="flex items-center gap-3 px-3 py-2">
      <span className={`${methodClassName(method)} w-[48px] shrink-0 text-[10px] font-bold uppercase`}>{method}</span>
      <div className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-[13px]">{name}</span>
        <span className="truncate font-mono text-[11px] text-pm-muted">{url || "No URL"}</span>
        {row.message ? <span className="truncate text-[11px] text-pm-muted">{row.message}</span> : null}
      </div>
      <div className="flex shrink-0 items-center gap-2">
        <AutoRunStatusChip status={row.status} statusCode={row.statusCode} />
        {row.durationMs !== null ? <span className="text-[11px] text-pm-muted">{Math.round(row.durationMs)} ms</span> : null}
      </div>
    </li>
  );
}
