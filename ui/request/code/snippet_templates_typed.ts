// The compiled languages.

import { headerList, q } from "./snippet_quoting";
import type { SnippetRequest } from "./snippet_request";

export function javaSnippet(r: SnippetRequest): string {
  const lines = [
    "import java.net.URI;",
    "import java.net.http.HttpClient;",
    "import java.net.http.HttpRequest;",
    "import java.net.http.HttpResponse;",
    "",
    "HttpClient client = HttpClient.newHttpClient();",
    "",
    "HttpRequest request = HttpRequest.newBuilder()",
    `        .uri(URI.create(${q(r.url)}))`,
  ];
  for (const [name, value] of headerList(r)) lines.push(`        .header(${q(name)}, ${q(value)})`);
  if (r.body !== null) lines.push(`        .method(${q(r.method)}, HttpRequest.BodyPublishers.ofString(${q(r.body)}))`);
  else lines.push(`        .method(${q(r.method)}, HttpRequest.BodyPublishers.noBody())`);
  lines.push(
    "        .build();",
    "",
    "HttpResponse<String> response = client.send(request, HttpResponse.BodyHandlers.ofString());",
    "System.out.println(response.statusCode());",
    "System.out.println(response.body());",
  );
  return lines.join("\n");
}

// HttpClient refuses these on the request's own headers: they belong to its content.
const contentHeaders = new Set([
  "allow",
  "content-disposition",
  "content-encoding",
  "content-language",
  "content-length",
  "content-location",
  "content-md5",
  "content-range",
  "content-type",
  "expires",
  "last-modified",
]);

export function csharpSnippet(r: SnippetRequest, capitalMethod: string): string {
  const headers = headerList(r);
  const onRequest = headers.filter(([name]) => !contentHeaders.has(name.toLowerCase()));
  const onContent = headers.filter(([name]) => contentHeaders.has(name.toLowerCase()));
  const lines = [
    "using System.Net.Http;",
    "using System.Text;",
    "",
    "var client = new HttpClient();",
    `var request = new HttpRequestMessage(HttpMethod.${capitalMethod}, ${q(r.url)});`,
  ];
  if (onRequest.length === 0) lines.push("");
  for (const [name, value] of onRequest) lines.push(`request.Headers.Add(${q(name)}, ${q(value)});`);
  if (r.body !== null || onContent.length > 0) {
    lines.push(`var content = new StringContent(${q(r.body ?? "")}, Encoding.UTF8);`);
    for (const [name, value] of onContent) {
      lines.push(`content.Headers.Remove(${q(name)});`, `content.Headers.TryAddWithoutValidation(${q(name)}, ${q(value)});`);
    }
    lines.push("request.Content = content;");
  }
  lines.push(
    "var response = await client.SendAsync(request);",
    "var body = await response.Content.ReadAsStringAsync();",
    "Console.WriteLine((int)response.StatusCode);",
    "Console.WriteLine(body);",
  );
  return lines.join("\n");
}

export function goSnippet(r: SnippetRequest): string {
  const headers = headerList(r);
  // Go refuses an unused import: "strings" only comes in with a body.
  const imports = r.body !== null ? ["fmt", "io", "net/http", "strings"] : ["fmt", "io", "net/http"];
  const lines = ["package main", "", "import (", ...imports.map((p) => `\t"${p}"`), ")", "", "func main() {"];
  if (r.body !== null) {
    lines.push(`\tbody := strings.NewReader(${q(r.body)})`, `\treq, err := http.NewRequest(${q(r.method)}, ${q(r.url)}, body)`);
  } else {
    lines.push(`\treq, err := http.NewRequest(${q(r.method)}, ${q(r.url)}, nil)`);
  }
  lines.push("\tif err != nil {", "\t\tpanic(err)", "\t}");
  if (headers.length === 0) lines.push("");
  for (const [name, value] of headers) lines.push(`\treq.Header.Set(${q(name)}, ${q(value)})`);
  lines.push(
    "",
    "\tresp, err := http.DefaultClient.Do(req)",
    "\tif err != nil {",
    "\t\tpanic(err)",
    "\t}",
    "\tdefer resp.Body.Close()",
    "\tb, _ := io.ReadAll(resp.Body)",
    "\tfmt.Println(resp.StatusCode)",
    "\tfmt.Println(string(b))",
    "}",
  );
  return lines.join("\n");
}

export function swiftSnippet(r: SnippetRequest): string {
  const headers = headerList(r);
  const lines = ["import Foundation", "", `var request = URLRequest(url: URL(string: ${q(r.url)})!)`, `request.httpMethod = ${q(r.method)}`];
  if (headers.length === 0) lines.push("");
  for (const [name, value] of headers) lines.push(`request.setValue(${q(value)}, forHTTPHeaderField: ${q(name)})`);
  lines.push(r.body !== null ? `request.httpBody = ${q(r.body)}.data(using: .utf8)` : "");
  lines.push(
    "",
    "let task = URLSession.shared.dataTask(with: request) { data, response, error in",
    "    if let http = response as? HTTPURLResponse {",
    "        print(http.statusCode)",
    "    }",
    "    if let data = data, let text = String(data: data, encoding: .utf8) {",
    "        print(text)",
    "    }",
    "}",
    "task.resume()",
  );
  return lines.join("\n");
}

export function kotlinSnippet(r: SnippetRequest): string {
  const lines = [
    "import okhttp3.OkHttpClient",
    "import okhttp3.Request",
    "import okhttp3.RequestBody.Companion.toRequestBody",
    "",
    "val client = OkHttpClient()",
    "",
    "val request = Request.Builder()",
    `        .url(${q(r.url)})`,
  ];
  for (const [name, value] of headerList(r)) lines.push(`        .addHeader(${q(name)}, ${q(value)})`);
  if (r.body !== null) lines.push(`        .method(${q(r.method)}, ${q(r.body)}.toRequestBody())`);
  else lines.push(`        .method(${q(r.method)}, null)`);
  lines.push(
    "        .build()",
    "",
    "client.newCall(request).execute().use { response ->",
    "    println(response.code)",
    "    println(response.body?.string())",
    "}",
  );
  return lines.join("\n");
}
