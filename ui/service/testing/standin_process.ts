// The cloud-service stand-in as a process of its own, for tests of this environment,
// whose module loader serves only the front end's files.
import { type ChildProcess, spawn } from "node:child_process";
import { resolve } from "node:path";

export type StandinProcess = { origin: string; child: ChildProcess };

/** Starts it on a free port; resolves once it says where it listens. */
export function startStandinProcess(): Promise<StandinProcess> {
  const child = spawn(process.execPath, [resolve(process.cwd(), "../tests/standin/server.mjs")], {
    env: { ...process.env, STANDIN_PORT: "0" },
    stdio: ["ignore", "pipe", "inherit"],
  });
  return new Promise((done, fail) => {
    let seen = "";
    child.once("exit", (code) => fail(new Error(`stand-in ended with ${code}`)));
    child.stdout!.on("data", (chunk: Buffer) => {
      seen += chunk.toString();
      const found = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(seen);
      if (found) done({ origin: found[1], child });
    });
  });
}
