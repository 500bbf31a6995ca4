// The small chip at the end of a row: what became of its request.
import { Chip } from "@heroui/react";
import type { AutoRequestStatus } from "./run_targets";

type ChipLook = { label: string; color: "primary" | "success" | "danger" | "default" };

export function autoRunChipLook(status: AutoRequestStatus | string, statusCode: number | null): ChipLook {
  switch (status) {
    case "running":
      return { label: "running", color: "primary" };
    case "success":
      return { label: statusCode === null ? "OK" : String(statusCode), color: "success" };
    case "error":
      return { label: "failed", color: "danger" };
    case "skipped":
      return { label: "skipped", color: "default" };
    default:
      return { label: "idle", color: "default" };
  }
}

export function AutoRunStatusChip({ status, statusCode }: { status: AutoRequestStatus; statusCode: number | null }) {
  const look = autoRunChipLook(status, statusCode);
  return (
    <Chip size="sm" variant="flat" color={look.color}>
      {look.label}
    </Chip>
  );
}
