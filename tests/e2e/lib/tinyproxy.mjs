// tinyproxy on a free loopback port, as the proxy a desktop suite sends through.
import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { freePort } from "./free_port.mjs";
import { until } from "./webdriver.mjs";

/** Writes its configuration into `dir` and resolves to { port, child } once it answers. */
export async function startTinyproxy(dir) {
  const port = await freePort();
  const conf = path.join(dir, "tinyproxy.conf");
  writeFileSync(conf, `Port ${port}\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\nLogLevel Critical\n`);
  const child = spawn("tinyproxy", ["-d", "-c", conf], { stdio: "ignore" });
  try {
    await until("tinyproxy listening", () => fetch(`http://127.0.0.1:${port}/`).then(() => true, () => false));
  } catch (failure) {
    child.kill();
    throw failure;
  }
  return { port, child };
}
