// Where the workspace controller starts live sync for the active workspace. Live sync is
// not built yet: this binding does nothing, and the live-sync module takes its place.
type Id = number | string;

export function useWorkspaceLiveSync(_workspaceId: Id | null | undefined, _options: { enabled: boolean }): void {}
