// The shell's self-updater: the configured feed is checked natively; a package is
// installed only when its signature verifies against the configured key.
import { Channel, invoke } from "./ipc";

export type DownloadEvent =
  | { event: "Started"; data: { contentLength?: number } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

type UpdateMetadata = {
  version: string;
  currentVersion: string;
  body: string | null;
  date: string | null;
  rawJson: Record<string, unknown>;
};

type NativeEvent =
  | { event: "Started"; data: { contentLength: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

function eventChannel(onEvent?: (event: DownloadEvent) => void): Channel<NativeEvent> {
  const channel = new Channel<NativeEvent>();
  channel.onmessage = (message) => {
    if (!onEvent) return;
    if (message.event === "Started") {
      const length = message.data.contentLength;
      onEvent({ event: "Started", data: length === null ? {} : { contentLength: length } });
    } else {
      onEvent(message);
    }
  };
  return channel;
}

export class Update {
  readonly version: string;
  readonly currentVersion: string;
  readonly body?: string;
  readonly date?: string;
  readonly rawJson: Record<string, unknown>;

  constructor(metadata: UpdateMetadata) {
    this.version = metadata.version;
    this.currentVersion = metadata.currentVersion;
    this.body = metadata.body ?? undefined;
    this.date = metadata.date ?? undefined;
    this.rawJson = metadata.rawJson;
  }

  /** Downloads, verifies and installs; the process must then be restarted (app.ts). */
  downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void> {
    return invoke("updater.download_and_install", { onEvent: eventChannel(onEvent) });
  }

  download(onEvent?: (event: DownloadEvent) => void): Promise<void> {
    return invoke("updater.download", { onEvent: eventChannel(onEvent) });
  }

  install(): Promise<void> {
    return invoke("updater.install");
  }
}

/** The offered update, or null when the feed names nothing newer. */
export async function check(): Promise<Update | null> {
  const metadata = await invoke<UpdateMetadata | null>("updater.check");
  return metadata ? new Update(metadata) : null;
}
