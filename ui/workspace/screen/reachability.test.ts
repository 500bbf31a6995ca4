import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { AxiosError, AxiosHeaders } from "axios";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ApiError } from "../../service/api_client";
import { isUnauthorized, testApiReachability } from "./reachability";

let server: Server;
let base = "";

beforeAll(async () => {
  server = createServer((req, res) => {
    if (req.url?.startsWith("/slow")) return; // never answers
    const status = Number(req.url?.slice(1).split("/")[0]) || 200;
    res.writeHead(status).end();
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});

afterAll(() => new Promise<void>((resolve) => (server.closeAllConnections(), server.close(() => resolve()))));

describe("testApiReachability", () => {
  it.each([200, 204, 404, 405, 500])("an answer of %d means the server is reachable", async (status) => {
    expect(await testApiReachability(`${base}/${status}/api/users/`)).toBe("connected");
  });

  it("a closed port fails", async () => {
    const closed = createServer();
    await new Promise<void>((resolve) => closed.listen(0, "127.0.0.1", resolve));
    const port = (closed.address() as AddressInfo).port;
    await new Promise<void>((resolve) => closed.close(() => resolve()));
    expect(await testApiReachability(`http://127.0.0.1:${port}/api`)).toBe("failed");
  });

  it("an answer that does not come within the limit fails", async () => {
    const started = Date.now();
    expect(await testApiReachability(`${base}/slow`, 150)).toBe("failed");
    expect(Date.now() - started).toBeLessThan(2000);
  });
});

describe("isUnauthorized", () => {
  const axiosFailure = (status: number) =>
    new AxiosError("x", "ERR_BAD_RESPONSE", undefined, null, {
      status,
      statusText: "",
      data: null,
      headers: {},
      config: { headers: new AxiosHeaders() },
    });
  it.each<[string, unknown, boolean]>([
    ["an envelope refusal with 401", new ApiError({ status: false, message: "x" }, 401), true],
    ["an envelope refusal with 403", new ApiError({ status: false, message: "x" }, 403), false],
    ["an HTTP failure with 401", axiosFailure(401), true],
    ["an HTTP failure with 500", axiosFailure(500), false],
    ["a plain error", new Error("401"), false],
    ["nothing", undefined, false],
  ])("%s: %s", (_, failure, expected) => {
    expect(isUnauthorized(failure)).toBe(expected);
  });
});
