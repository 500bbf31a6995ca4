// cURL and the scripting languages.

import { headerList, q, sh } from "./snippet_quoting";
import type { SnippetRequest } from "./snippet_request";

export function curlSnippet(r: SnippetRequest): string {
  const lines = [`curl -X ${r.method} ${sh(r.url)} \\`];
  for (const [name, value] of headerList(r)) lines.push(`  -H ${sh(`${name}: ${value}`)} \\`);
  if (r.body !== null) lines.push(`  -d ${sh(r.body)}`);
  else lines[lines.length - 1] = lines[lines.length - 1].slice(0, -2);
  return lines.join("\n");
}

export function javascriptSnippet(r: SnippetRequest): string {
  const headers = headerList(r);
  const lines = [`const response = await fetch(${q(r.url)}, {`, `  method: ${q(r.method)},`, "  headers: {"];
  if (headers.length === 0) lines.push("    // no headers");
  for (const [name, value] of headers) lines.push(`    ${q(name)}: ${q(value)},`);
  if (r.body !== null) lines.push("  },", `  body: ${q(r.body)}`);
  else lines.push("  }");
  lines.push("});", "", "const data = await response.text();", "console.log(response.status, data);");
  return lines.join("\n");
}

export function pythonSnippet(r: SnippetRequest): string {
  const headers = headerList(r);
  const lines = ["import requests", "", "response = requests.request(", `    method=${q(r.method)},`, `    url=${q(r.url)},`, "    headers={"];
  if (headers.length === 0) lines.push("        # no headers");
  for (const [name, value] of headers) lines.push(`    ${q(name)}: ${q(value)},`);
  lines.push("    },");
  if (r.body !== null) lines.push(`    data=${q(r.body)},`);
  lines.push(")", "", "print(response.status_code)", "print(response.text)");
  return lines.join("\n");
}

export function phpSnippet(r: SnippetRequest): string {
  const headers = headerList(r);
  const lines = [
    "<?php",
    "",
    `$ch = curl_init(${q(r.url)});`,
    "curl_setopt_array($ch, [",
    `    CURLOPT_CUSTOMREQUEST => ${q(r.method)},`,
    "    CURLOPT_RETURNTRANSFER => true,",
    "    CURLOPT_HTTPHEADER => [",
  ];
  if (headers.length === 0) lines.push("        // no headers");
  for (const [name, value] of headers) lines.push(`        ${q(`${name}: ${value}`)},`);
  lines.push("    ],");
  if (r.body !== null) lines.push(`    CURLOPT_POSTFIELDS => ${q(r.body)},`);
  lines.push(
    "]);",
    "",
    "$response = curl_exec($ch);",
    "$status = curl_getinfo($ch, CURLINFO_HTTP_CODE);",
    "curl_close($ch);",
    "",
    'echo $status . "\\n" . $response;',
  );
  return lines.join("\n");
}

export function rubySnippet(r: SnippetRequest, capitalMethod: string): string {
  const headers = headerList(r);
  const lines = [
    'require "net/http"',
    'require "uri"',
    "",
    `uri = URI(${q(r.url)})`,
    "http = Net::HTTP.new(uri.host, uri.port)",
    'http.use_ssl = (uri.scheme == "https")',
    "",
    `req = Net::HTTP::${capitalMethod}.new(uri)`,
    "req.initialize_http_header({",
  ];
  if (headers.length === 0) lines.push("  # no headers");
  else lines.push(headers.map(([name, value]) => `  ${q(name)} => ${q(value)}`).join(",\n"));
  lines.push("})");
  if (r.body !== null) lines.push(`req.body = ${q(r.body)}`);
  lines.push("", "res = http.request(req)", "puts res.code", "puts res.body");
  return lines.join("\n");
}

export function dartSnippet(r: SnippetRequest): string {
  const headers = headerList(r);
  const lines = [
    "import 'package:http/http.dart' as http;",
    "",
    "Future<void> main() async {",
    `  final request = http.Request(${q(r.method)}, Uri.parse(${q(r.url)}));`,
  ];
  if (headers.length === 0) lines.push("  // no headers");
  for (const [name, value] of headers) lines.push(`  request.headers[${q(name)}] = ${q(value)};`);
  if (r.body !== null) lines.push(`  request.body = ${q(r.body)};`);
  lines.push(
    "  final streamedResponse = await request.send();",
    "  final response = await http.Response.fromStream(streamedResponse);",
    "  print(response.statusCode);",
    "  print(response.body);",
    "}",
  );
  return lines.join("\n");
}
