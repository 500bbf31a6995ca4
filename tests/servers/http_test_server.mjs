// A scriptable HTTP/1.1 server for the engine's tests, written on raw sockets so that
// tests control every byte: odd reasons and header bytes, cut bodies, delayed heads,
// trickled bodies and redirect chains. Listens on 127.0.0.1 only and prints
// {"port":N} on its first line of output.
//
//   node http_test_server.mjs [--tls CERT KEY] [--port N]
//
// Routes (query parameters in brackets):
//   /echo                      200, JSON of method, target, raw header pairs, body (base64), multipart
//                              parts and, over TLS, the protocol agreed (ALPN)
//   /seen                      200, JSON of method, target, requestHeaders (lower-case names) and text (the body)
//   /status?code&reason&body   that status line, with the server's own reason text
//   /raw?hex[&close]           these bytes as the whole response
//   /bytes?hex[&ct]            200 with these body bytes
//   /delay?ms                  the head only after ms milliseconds
//   /trickle?chunks&ms&size    head at once, then a chunk of size bytes every ms
//   /cut?announce&send[&now]   Content-Length announce, then send bytes and close (with now:
//                              at once, so the client may read the head and the end together)
//   /redirect?n&code           n hops of code, then /echo
//   /to?location&code          one redirect to location
//   /download?size[&nolength]  size bytes of a fixed pattern
//   /ip?body&status&ct         an IP-echo stand-in answering body
//   /__count?path              how many requests the path has seen (path __connections:
//                              how many connections were opened)
//   /json?bytes                200, a JSON array of records about that many bytes long
// Any route given the parameter cors also answers Access-Control-Allow-Origin: *, so a
// page of another origin may read it, and answers a preflight (OPTIONS) with what it asked.
import net from "node:net";
import tls from "node:tls";
import fs from "node:fs";

const argv = process.argv.slice(2);
let tlsOptions = null;
let port = 0;
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === "--tls") {
    // Offers HTTP/2 first, so a client that asks for it would get it.
    tlsOptions = { cert: fs.readFileSync(argv[i + 1]), key: fs.readFileSync(argv[i + 2]), ALPNProtocols: ["h2", "http/1.1"] };
    i += 2;
  }
  else if (argv[i] === "--port") { port = Number(argv[++i]); }
}

const counts = new Map();

function parseHead(text) {
  const lines = text.split("\r\n");
  const [method, target] = lines[0].split(" ");
  const headers = [];
  for (const line of lines.slice(1)) {
    const c = line.indexOf(":");
    if (c > 0) headers.push([line.slice(0, c), line.slice(c + 1).trim()]);
  }
  return { method, target, headers };
}

function header(req, name) {
  const h = req.headers.find(([n]) => n.toLowerCase() === name);
  return h ? h[1] : undefined;
}

function multipartParts(req) {
  const ct = header(req, "content-type") || "";
  const m = /boundary=(?:"([^"]+)"|([^;]+))/.exec(ct);
  if (!ct.startsWith("multipart/form-data") || !m) return null;
  const boundary = "--" + (m[1] || m[2]);
  const text = req.body.toString("latin1");
  const parts = [];
  const pieces = text.split(boundary);
  for (const piece of pieces.slice(1)) {
    if (piece.startsWith("--")) break;
    const body = piece.replace(/^\r\n/, "").replace(/\r\n$/, "");
    const end = body.indexOf("\r\n\r\n");
    const head = body.slice(0, end);
    const data = Buffer.from(body.slice(end + 4), "latin1");
    const disp = /content-disposition:([^\r\n]*)/i.exec(head);
    const type = /content-type:\s*([^\r\n]*)/i.exec(head);
    const name = disp && /name="([^"]*)"/.exec(disp[1]);
    const file = disp && /filename="([^"]*)"/.exec(disp[1]);
    parts.push({ name: name ? name[1] : null, fileName: file ? file[1] : null,
                 contentType: type ? type[1] : null, data: data.toString("utf8") });
  }
  return parts;
}

const jsonBodies = new Map();
// Records of mixed members, compact, cut to whole records near the size asked for.
function jsonOfSize(bytes) {
  if (jsonBodies.has(bytes)) return jsonBodies.get(bytes);
  const parts = [];
  let length = 2;
  for (let i = 0; length < bytes; i++) {
    const record = JSON.stringify({ id: i, name: `item ${i}`, active: i % 3 === 0, score: i * 1.25, tags: ["a", "b"], owner: { id: i % 97, email: `u${i}@example.test` } });
    parts.push(record);
    length += record.length + 1;
  }
  const body = Buffer.from("[" + parts.join(",") + "]");
  jsonBodies.set(bytes, body);
  return body;
}

function respond(sock, status, reason, headers, body) {
  const buf = Buffer.isBuffer(body) ? body : Buffer.from(body ?? "");
  let head = `HTTP/1.1 ${status} ${reason}\r\n`;
  let hasLength = false;
  for (const [n, v] of headers) { head += `${n}: ${v}\r\n`; if (n.toLowerCase() === "content-length") hasLength = true; }
  if (!hasLength) head += `Content-Length: ${buf.length}\r\n`;
  if (sock.cors) head += "Access-Control-Allow-Origin: *\r\nAccess-Control-Expose-Headers: *\r\n";
  sock.write(Buffer.concat([Buffer.from(head + "\r\n", "latin1"), buf]));
  if (sock.closeAfter) sock.end();
}

function handle(sock, req) {
  const url = new URL(req.target.startsWith("/") ? "http://x" + req.target : req.target);
  const q = (k, d) => url.searchParams.get(k) ?? d;
  counts.set(url.pathname, (counts.get(url.pathname) || 0) + 1);
  sock.cors = url.searchParams.has("cors");
  // A page's preflight: the method and the headers it asked for are allowed.
  if (sock.cors && req.method === "OPTIONS" && header(req, "access-control-request-method")) {
    return respond(sock, 204, "No Content", [
      ["Access-Control-Allow-Methods", header(req, "access-control-request-method")],
      ["Access-Control-Allow-Headers", header(req, "access-control-request-headers") ?? ""],
    ], "");
  }
  switch (url.pathname) {
    case "/json":
      return respond(sock, 200, "OK", [["Content-Type", "application/json"]], jsonOfSize(Number(q("bytes", "1024"))));
    case "/echo": {
      const out = { method: req.method, target: req.target, headers: req.headers, alpn: sock.alpnProtocol ?? null,
                    body: req.body.toString("base64"), parts: multipartParts(req) };
      return respond(sock, 200, "OK", [["Content-Type", "application/json"]], JSON.stringify(out));
    }
    case "/seen": {
      // The request as a page reads it best: header names lower-cased, the body as text.
      const out = { method: req.method, target: req.target, requestHeaders: Object.fromEntries(req.headers.map(([n, v]) => [n.toLowerCase(), v])),
                    text: req.body.toString("utf8") };
      return respond(sock, 200, "OK", [["Content-Type", "application/json"]], JSON.stringify(out));
    }
    case "/status":
      return respond(sock, Number(q("code", "200")), q("reason", "Whatever"), [], q("body", "status"));
    case "/raw":
      // With close, the bytes and the end of the stream leave together.
      if (q("close")) return void sock.end(Buffer.from(q("hex", ""), "hex"));
      sock.write(Buffer.from(q("hex", ""), "hex"));
      return;
    case "/bytes": {
      const h = q("ct") ? [["Content-Type", q("ct")]] : [];
      return respond(sock, 200, "OK", h, Buffer.from(q("hex", ""), "hex"));
    }
    case "/delay":
      return void setTimeout(() => { if (!sock.destroyed) respond(sock, 200, "OK", [], "late"); }, Number(q("ms", "1000")));
    case "/trickle": {
      const chunks = Number(q("chunks", "5")), ms = Number(q("ms", "100")), size = Number(q("size", "1"));
      sock.write(`HTTP/1.1 200 OK\r\nContent-Length: ${chunks * size}\r\n\r\n`);
      let sent = 0;
      const timer = setInterval(() => {
        if (sock.destroyed || sent === chunks) return clearInterval(timer);
        sock.write(Buffer.alloc(size, 0x61));
        sent++;
      }, ms);
      return;
    }
    case "/cut": {
      const send = Number(q("send", "5"));
      const head = `HTTP/1.1 200 OK\r\nContent-Length: ${q("announce", "100")}\r\n\r\n`;
      if (q("now")) {
        // Head, bytes and the end of the stream in one go.
        sock.cork();
        sock.write(head);
        sock.write(Buffer.alloc(send, 0x62));
        sock.end();
        return void process.nextTick(() => sock.uncork());
      }
      sock.write(head);
      sock.write(Buffer.alloc(send, 0x62));
      return void setTimeout(() => sock.destroy(), 50);
    }
    case "/redirect": {
      const n = Number(q("n", "1")), code = q("code", "302");
      const next = n <= 1 ? "/echo" : `/redirect?n=${n - 1}&code=${code}`;
      return respond(sock, Number(code), "Redirect", [["Location", next]], "moved");
    }
    case "/to":
      return respond(sock, Number(q("code", "302")), "Redirect", [["Location", q("location", "/echo")]], "moved");
    case "/download": {
      const size = Number(q("size", "1024"));
      const body = Buffer.alloc(size);
      for (let i = 0; i < size; i++) body[i] = i % 251;
      if (q("nolength")) {
        sock.write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        sock.end(body);
        return;
      }
      return respond(sock, 200, "OK", [], body);
    }
    case "/ip": {
      const h = q("ct") ? [["Content-Type", q("ct")]] : [["Content-Type", "text/plain"]];
      const body = q("hex") ? Buffer.from(q("hex"), "hex") : q("body", "203.0.113.7");
      return respond(sock, Number(q("status", "200")), "X", h, body);
    }
    case "/__count":
      return respond(sock, 200, "OK", [], String(counts.get(q("path", "/")) || 0));
    default:
      return respond(sock, 404, "Not Found", [], "no route");
  }
}

function serve(sock) {
  counts.set("__connections", (counts.get("__connections") || 0) + 1);
  let buf = Buffer.alloc(0);
  let pending = null;
  sock.on("error", () => {});
  sock.on("data", (d) => {
    buf = Buffer.concat([buf, d]);
    for (;;) {
      if (!pending) {
        const end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        pending = parseHead(buf.subarray(0, end).toString("latin1"));
        buf = buf.subarray(end + 4);
        pending.chunked = (header(pending, "transfer-encoding") || "").toLowerCase().includes("chunked");
        pending.length = Number(header(pending, "content-length") || 0);
        sock.closeAfter = (header(pending, "connection") || "").toLowerCase() === "close";
        if ((header(pending, "expect") || "").toLowerCase() === "100-continue") sock.write("HTTP/1.1 100 Continue\r\n\r\n");
      }
      if (pending.chunked) {
        // Enough for the engine's bodies: wait for the last chunk, then decode.
        const term = buf.indexOf("0\r\n\r\n");
        if (term < 0) return;
        const raw = buf.subarray(0, term + 5);
        buf = buf.subarray(term + 5);
        const parts = [];
        let at = 0;
        for (;;) {
          const eol = raw.indexOf("\r\n", at);
          const size = parseInt(raw.subarray(at, eol).toString(), 16);
          if (!size) break;
          parts.push(raw.subarray(eol + 2, eol + 2 + size));
          at = eol + 2 + size + 2;
        }
        pending.body = Buffer.concat(parts);
      } else {
        if (buf.length < pending.length) return;
        pending.body = buf.subarray(0, pending.length);
        buf = buf.subarray(pending.length);
      }
      const req = pending;
      pending = null;
      handle(sock, req);
    }
  });
}

const server = tlsOptions ? tls.createServer(tlsOptions, serve) : net.createServer(serve);
server.listen(port, "127.0.0.1", () => {
  process.stdout.write(JSON.stringify({ port: server.address().port }) + "\n");
});
