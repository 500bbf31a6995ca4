// An HTTP proxy for the engine's tests: forwards absolute-form requests and CONNECT
// tunnels, optionally over TLS (an https proxy), with Basic credentials, or answering
// every request with one status (407, 502, 504) to exercise the fallback to direct.
// Listens on 127.0.0.1 only and prints {"port":N} on its first line of output.
//
//   node test_proxy.mjs [--tls CERT KEY] [--auth USER:PASS] [--status N] [--refuse HOST]
//
// --refuse HOST answers 502 to requests for that host only.
//
// Requests in origin form are for the proxy itself:
//   /__count      how many requests it has proxied (a tunnel counts once)
//   /__last_auth  the last Proxy-Authorization it saw
import net from "node:net";
import tls from "node:tls";
import fs from "node:fs";

const argv = process.argv.slice(2);
let tlsOptions = null, auth = null, fixedStatus = 0, refused = null;
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === "--tls") { tlsOptions = { cert: fs.readFileSync(argv[i + 1]), key: fs.readFileSync(argv[i + 2]) }; i += 2; }
  else if (argv[i] === "--auth") auth = argv[++i];
  else if (argv[i] === "--status") fixedStatus = Number(argv[++i]);
  else if (argv[i] === "--refuse") refused = argv[++i];
}

let handled = 0;
let lastAuth = "";

function reply(sock, status, reason, body = "", extra = "") {
  sock.write(`HTTP/1.1 ${status} ${reason}\r\nContent-Length: ${Buffer.byteLength(body)}\r\n${extra}\r\n${body}`);
}

function serve(sock) {
  let buf = Buffer.alloc(0);
  sock.on("error", () => {});
  const onData = (d) => {
    buf = Buffer.concat([buf, d]);
    const end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    const head = buf.subarray(0, end).toString("latin1");
    const rest = buf.subarray(end + 4);
    const lines = head.split("\r\n");
    const [method, target] = lines[0].split(" ");
    const headers = lines.slice(1).filter((l) => l.includes(":"));
    const proxyAuth = headers.find((l) => /^proxy-authorization:/i.test(l));

    if (target.startsWith("/")) {
      buf = rest;
      if (target === "/__count") return reply(sock, 200, "OK", String(handled));
      if (target === "/__last_auth") return reply(sock, 200, "OK", lastAuth);
      return reply(sock, 400, "Bad Request", "not a proxy request");
    }
    sock.removeListener("data", onData);
    handled++;
    lastAuth = proxyAuth ? proxyAuth.slice(proxyAuth.indexOf(":") + 1).trim() : "";
    const targetHost = method === "CONNECT" ? target.split(":")[0] : new URL(target).hostname;
    if (fixedStatus || targetHost === refused) {
      return reply(sock, fixedStatus || 502, "Proxy Says No", "proxy answer", "Connection: close\r\n");
    }
    if (auth && lastAuth !== "Basic " + Buffer.from(auth).toString("base64")) {
      return reply(sock, 407, "Proxy Authentication Required", "", "Proxy-Authenticate: Basic realm=\"t\"\r\nConnection: close\r\n");
    }

    if (method === "CONNECT") {
      const [host, port] = target.split(":");
      const up = net.connect(Number(port), host, () => {
        sock.write("HTTP/1.1 200 Connection established\r\n\r\n");
        if (rest.length) up.write(rest);
        sock.pipe(up);
        up.pipe(sock);
      });
      up.on("error", () => { reply(sock, 502, "Bad Gateway"); sock.end(); });
      return;
    }
    const url = new URL(target);
    const up = net.connect(Number(url.port || 80), url.hostname, () => {
      // One request per connection: the next one may be for another host.
      const kept = headers.filter((l) => !/^(proxy-authorization|proxy-connection|connection):/i.test(l));
      kept.push("Connection: close");
      up.write(`${method} ${url.pathname}${url.search} HTTP/1.1\r\n${kept.join("\r\n")}\r\n\r\n`);
      if (rest.length) up.write(rest);
      sock.pipe(up);
      up.pipe(sock);
    });
    up.on("error", () => { reply(sock, 502, "Bad Gateway"); sock.end(); });
  };
  sock.on("data", onData);
}

const server = tlsOptions ? tls.createServer(tlsOptions, serve) : net.createServer(serve);
server.listen(0, "127.0.0.1", () => {
  process.stdout.write(JSON.stringify({ port: server.address().port }) + "\n");
});
