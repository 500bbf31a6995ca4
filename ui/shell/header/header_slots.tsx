// Header pieces owned elsewhere that have not landed yet; each renders nothing until its
// real component replaces it here.
export type CheckForUpdatesButtonProps = { className?: string; onCheckStart?(): void };

export const CheckForUpdatesButton: (props: CheckForUpdatesButtonProps) => null = () => null;
export const RealtimeStatusChip: () => null = () => null;
