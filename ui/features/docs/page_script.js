// The script of the generated documentation page. It runs in whatever browser opens the
// page: it renders kobuMockData and sends test requests with the browser's fetch. Every
// text of the model is placed as text (textContent) or passed through escapeHtml.

document.addEventListener("DOMContentLoaded", function () {
  renderKobuDocs(kobuMockData);
});

var KOBU_ICONS = {
  info: '<svg width="12" height="12" viewBox="0 0 24 24" fill="none" stroke="var(--a)" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true"><circle cx="12" cy="12" r="10"/><line x1="12" y1="16" x2="12" y2="12"/><line x1="12" y1="8" x2="12.01" y2="8"/></svg>',
  key: '<svg width="12" height="12" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true"><circle cx="7.5" cy="15.5" r="5.5"/><path d="m21 2-9.6 9.6"/><path d="m15.5 7.5 3 3L22 7l-3-3"/></svg>',
  lock: '<svg width="12" height="12" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true"><rect x="3" y="11" width="18" height="11" rx="2"/><path d="M7 11V7a5 5 0 0 1 10 0v4"/></svg>',
};

function escapeHtml(text) {
  return String(text === undefined || text === null ? "" : text)
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/'/g, "&#39;");
}

function kobuEl(tag, className, text) {
  var node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = String(text === null ? "" : text);
  return node;
}

function kobuSetText(id, text) {
  var node = document.getElementById(id);
  if (node) node.textContent = String(text === undefined || text === null ? "" : text);
}

function kobuById(prefix, id) {
  return document.getElementById(prefix + id);
}

function renderKobuDocs(data) {
  kobuSetText("page-title", data.title + " - Kobu Engine");
  kobuSetText("project-title", data.title);
  kobuSetText("doc-main-title", data.title);
  kobuSetText("project-version", data.version);
  var landing = data.landingConfig || {};
  kobuSetText("land-config-tag", landing.heroTag);
  kobuSetText("land-config-title", landing.heroTitle);
  kobuSetText("land-config-desc", landing.heroDescription);

  var grid = document.getElementById("land-config-grid");
  grid.textContent = "";
  (landing.envConfigCards || []).forEach(function (card) {
    var box = kobuEl("div", "config-card");
    var hd = kobuEl("div", "config-card-hd");
    hd.innerHTML = KOBU_ICONS.info;
    hd.appendChild(document.createTextNode(String(card.label)));
    box.appendChild(hd);
    box.appendChild(kobuEl("div", "config-card-value", card.value));
    box.appendChild(kobuEl("div", "config-card-desc", card.desc));
    grid.appendChild(box);
  });

  var tree = document.getElementById("sidebar-dynamic-tree");
  var wrapper = document.getElementById("swagger-sections-wrapper");
  tree.textContent = "";
  wrapper.textContent = "";
  (data.sections || []).forEach(function (section) {
    var hd = kobuEl("div", "sb-folder-hd");
    hd.appendChild(kobuEl("span", "", section.groupName));
    tree.appendChild(hd);
    var container = kobuEl("div", "sb-folder-container");
    var block = kobuEl("section", "swagger-section");
    block.appendChild(kobuEl("div", "section-tag", section.groupName));
    (section.endpoints || []).forEach(function (ep) {
      container.appendChild(kobuSidebarLink(ep));
      block.appendChild(kobuEndpointCard(ep));
    });
    tree.appendChild(container);
    wrapper.appendChild(block);
  });
}

function kobuPill(method) {
  var pill = kobuEl("span", "m-pill", method);
  // The method is a class too; one that is not a plain word gets no colour, and no class.
  if (/^[A-Za-z]+$/.test(method)) pill.classList.add(method);
  return pill;
}

function kobuSidebarLink(ep) {
  var link = kobuEl("div", "sb-ep-item");
  link.id = "sidebar-link-" + ep.id;
  link.addEventListener("click", function () {
    scrollToAndExpand(ep.id);
  });
  link.appendChild(kobuPill(ep.method));
  link.appendChild(kobuEl("span", "sb-ep-name", ep.path));
  return link;
}

/** The path with each {{name}} drawn in the lighter accent, braces kept. */
function kobuHighlightedPath(path) {
  var out = kobuEl("span", "sw-path");
  var pattern = /\{\{[^}]+\}\}/g;
  var text = String(path);
  var last = 0;
  var match;
  while ((match = pattern.exec(text)) !== null) {
    out.appendChild(document.createTextNode(text.slice(last, match.index)));
    var mark = kobuEl("span", "", match[0]);
    mark.setAttribute("style", "color:var(--a-l);font-weight:600;");
    out.appendChild(mark);
    last = match.index + match[0].length;
  }
  out.appendChild(document.createTextNode(text.slice(last)));
  return out;
}

function kobuParameterRows(ep, body) {
  var params = ep.parameters || [];
  if (params.length === 0) {
    var row = document.createElement("tr");
    var cell = kobuEl("td", "", "No parameter signatures required for this route gateway.");
    cell.colSpan = 2;
    cell.setAttribute("style", "color:var(--ink4);font-style:italic;");
    row.appendChild(cell);
    body.appendChild(row);
    return;
  }
  params.forEach(function (p) {
    var row = document.createElement("tr");
    var first = document.createElement("td");
    first.style.width = "35%";
    first.appendChild(kobuEl("span", "p-name", p.name));
    var where = kobuEl("span", "", "(" + p.in + ")");
    where.setAttribute("style", "color:var(--ink4);font-size:10px;margin-left:4px;");
    first.appendChild(where);
    if (p.required) first.appendChild(kobuEl("span", "p-req", "required"));
    first.appendChild(kobuEl("span", "p-type", p.type));
    if (kobuPageOptions.liveTest) {
      var input = kobuEl("input", "p-input");
      input.type = "text";
      input.setAttribute("data-param-name", String(p.name));
      input.setAttribute("data-param-in", String(p.in));
      input.setAttribute("data-ep-id", String(ep.id));
      input.placeholder = "Enter test value...";
      input.setAttribute("aria-label", String(p.name));
      first.appendChild(input);
    }
    var second = document.createElement("td");
    second.appendChild(kobuEl("div", "p-desc", p.desc));
    row.appendChild(first);
    row.appendChild(second);
    body.appendChild(row);
  });
}

function kobuHasRequestText(example) {
  return !(example === undefined || example === null || example === "" || example === false || example === 0);
}

function kobuCode(markup, style) {
  var code = document.createElement("code");
  if (style) code.setAttribute("style", style);
  code.innerHTML = markup;
  return code;
}

function kobuEndpointCard(ep) {
  var requestText = kobuHasRequestText(ep.requestExample) ? JSON.stringify(ep.requestExample, null, 2) : null;
  var responseMarkup = highlightJson(ep.responseExample);

  var card = kobuEl("div", "sw-item");
  if (/^[A-Za-z]+$/.test(ep.method)) card.classList.add(ep.method);
  card.id = "endpoint-card-" + ep.id;

  var header = kobuEl("div", "sw-header");
  header.addEventListener("click", function (event) {
    toggleAccordion(ep.id, event);
  });
  header.appendChild(kobuPill(ep.method));
  header.appendChild(kobuHighlightedPath(ep.path));
  if (ep.auth) {
    var badge = kobuEl("span", "sw-auth");
    badge.innerHTML = KOBU_ICONS.lock;
    badge.appendChild(document.createTextNode(" " + ep.auth));
    header.appendChild(badge);
  }
  header.appendChild(kobuEl("span", "sw-summary", ep.summary));
  card.appendChild(header);

  var content = kobuEl("div", "sw-content");
  content.id = "sw-content-" + ep.id;
  var description = kobuEl("p", "", ep.description);
  description.setAttribute("style", "color:var(--ink2);font-size:13px;line-height:1.6;margin-bottom:16px;");
  content.appendChild(description);

  var titleRow = kobuEl("div", "sw-sub-title-row");
  titleRow.appendChild(kobuEl("span", "sw-sub-title", "Parameters Specifications"));
  if (kobuPageOptions.liveTest) {
    var tryButton = kobuEl("button", "btn-try", "Try it out");
    tryButton.type = "button";
    tryButton.id = "btn-try-" + ep.id;
    tryButton.addEventListener("click", function (event) {
      toggleTryItOut(ep.id, event);
    });
    titleRow.appendChild(tryButton);
  }
  content.appendChild(titleRow);

  var table = kobuEl("table", "params-table");
  var head = document.createElement("thead");
  var headRow = document.createElement("tr");
  headRow.appendChild(kobuEl("th", "", "Parameter Configuration"));
  headRow.appendChild(kobuEl("th", "", "Description Mapping"));
  head.appendChild(headRow);
  table.appendChild(head);
  var rows = document.createElement("tbody");
  kobuParameterRows(ep, rows);
  table.appendChild(rows);
  content.appendChild(table);

  if (kobuPageOptions.liveTest) {
    var execute = kobuEl("button", "btn-execute", "Execute Request Node");
    execute.type = "button";
    execute.id = "btn-exec-" + ep.id;
    execute.addEventListener("click", function () {
      executeTestRequest(ep.id, ep.method, ep.path);
    });
    content.appendChild(execute);
  }

  var grid = kobuEl("div", "code-grid");
  var requestBox = kobuEl("div", "code-box");
  var requestHd = kobuEl("div", "code-box-hd");
  requestHd.appendChild(kobuEl("span", "code-box-label", "REQUEST PAYLOAD JSON"));
  requestBox.appendChild(requestHd);
  var requestPre = document.createElement("pre");
  requestPre.id = "pre-req-" + ep.id;
  requestPre.appendChild(
    requestText === null ? kobuCode(escapeHtml("// No body payload data mapping required")) : kobuCode(highlightJson(ep.requestExample)),
  );
  requestBox.appendChild(requestPre);
  if (requestText !== null && kobuPageOptions.liveTest) {
    var editor = kobuEl("textarea", "payload-editor");
    editor.id = "editor-req-" + ep.id;
    editor.value = requestText;
    editor.setAttribute("aria-label", "Request body");
    editor.spellcheck = false;
    requestBox.appendChild(editor);
  }
  grid.appendChild(requestBox);

  var responseBox = kobuEl("div", "code-box");
  var responseHd = kobuEl("div", "code-box-hd");
  responseHd.appendChild(kobuEl("span", "code-box-label", "LIVE SERVER TRANSACTION RESPONSE"));
  var status = kobuEl("span", "code-box-status");
  status.id = "res-status-" + ep.id;
  responseHd.appendChild(status);
  responseBox.appendChild(responseHd);
  var responsePre = document.createElement("pre");
  responsePre.id = "pre-res-" + ep.id;
  responsePre.appendChild(
    responseMarkup !== ""
      ? kobuCode(responseMarkup)
      : kobuCode(escapeHtml("// Execute request node interface in sandbox staging ground..."), "color:var(--ink4);"),
  );
  responseBox.appendChild(responsePre);
  grid.appendChild(responseBox);
  content.appendChild(grid);
  card.appendChild(content);
  return card;
}

function showView(viewName) {
  var landing = document.getElementById("view-landing");
  var reference = document.getElementById("view-reference");
  var welcome = document.getElementById("welcome-menu-item");
  if (viewName === "landing") {
    landing.style.display = "block";
    reference.style.display = "none";
    welcome.classList.add("on");
    document.querySelectorAll(".sb-ep-item").forEach(function (link) {
      link.classList.remove("on");
    });
  } else {
    landing.style.display = "none";
    reference.style.display = "block";
    welcome.classList.remove("on");
  }
}

function kobuClearOpen() {
  document.querySelectorAll(".sw-item").forEach(function (card) {
    card.classList.remove("expanded");
  });
  document.querySelectorAll(".sb-ep-item").forEach(function (link) {
    link.classList.remove("on");
  });
}

function toggleAccordion(id, event) {
  showView("reference");
  var card = kobuById("endpoint-card-", id);
  var wasOpen = card.classList.contains("expanded");
  kobuClearOpen();
  if (!wasOpen) {
    card.classList.add("expanded");
    var link = kobuById("sidebar-link-", id);
    if (link) link.classList.add("on");
  }
}

function scrollToAndExpand(id) {
  showView("reference");
  kobuClearOpen();
  var card = kobuById("endpoint-card-", id);
  card.classList.add("expanded");
  var link = kobuById("sidebar-link-", id);
  if (link) link.classList.add("on");
  card.scrollIntoView({ behavior: "smooth", block: "center" });
}

function toggleTryItOut(id, event) {
  if (event) event.stopPropagation();
  var button = kobuById("btn-try-", id);
  var card = kobuById("endpoint-card-", id);
  var execute = kobuById("btn-exec-", id);
  var pre = kobuById("pre-req-", id);
  var editor = kobuById("editor-req-", id);
  var inputs = card.querySelectorAll(".p-input");
  var testing = !button.classList.contains("testing");
  button.classList.toggle("testing", testing);
  button.textContent = testing ? "Cancel Sandbox" : "Try it out";
  execute.style.display = testing ? "block" : "none";
  inputs.forEach(function (input) {
    input.style.display = testing ? "block" : "none";
  });
  if (editor) {
    pre.style.display = testing ? "none" : "block";
    editor.style.display = testing ? "block" : "none";
  }
}

function kobuStatus(id, text, colour) {
  var line = kobuById("res-status-", id);
  line.textContent = text;
  line.style.color = colour;
}

function kobuShowFailure(id, text) {
  var box = kobuById("pre-res-", id);
  box.textContent = "";
  box.appendChild(kobuCode(escapeHtml(text), "color:var(--del);"));
}

/** Each {{name}} of a variable replaced by its value, taken literally, in the model's order. */
function kobuSubstitute(text, vars) {
  var out = String(text);
  Object.keys(vars || {}).forEach(function (name) {
    out = out.split("{{" + name + "}}").join(String(vars[name]));
  });
  return out;
}

async function executeTestRequest(id, method, baseUrl) {
  kobuStatus(id, "Sending Dynamic Request...", "var(--put)");
  var target = kobuSubstitute(baseUrl, kobuMockData.envVars);
  var url;
  try {
    url = new URL(target);
  } catch (absoluteFailure) {
    try {
      url = new URL(target, window.location.origin);
    } catch (relativeFailure) {
      kobuStatus(id, "Invalid URL", "var(--del)");
      kobuShowFailure(id, "Invalid URL: " + target);
      return;
    }
  }
  var box = kobuById("pre-res-", id);
  try {
    var headers = new Headers();
    headers.set("Content-Type", "application/json");
    kobuById("endpoint-card-", id)
      .querySelectorAll(".p-input")
      .forEach(function (input) {
        if (input.value === "") return;
        var name = input.getAttribute("data-param-name");
        if (input.getAttribute("data-param-in") === "header") headers.set(name, input.value);
        else url.searchParams.append(name, input.value);
      });
    if (globalBearerToken) {
      headers.set("Authorization", globalBearerToken.indexOf("Bearer ") === 0 ? globalBearerToken : "Bearer " + globalBearerToken);
    }
    var options = { method: method, headers: headers };
    var editor = kobuById("editor-req-", id);
    if (editor && (method === "POST" || method === "PUT" || method === "PATCH")) {
      try {
        options.body = JSON.stringify(JSON.parse(editor.value));
      } catch (parseFailure) {
        kobuStatus(id, "Malformed Input JSON Body", "var(--del)");
        kobuShowFailure(id, "JSON Parsing Syntax Exception: " + parseFailure.message);
        return;
      }
    }
    var started = performance.now();
    var response = await fetch(url.toString(), options);
    var duration = Math.round(performance.now() - started);
    var text = await response.text();
    var result;
    try {
      result = JSON.parse(text);
    } catch (notJson) {
      result = text;
    }
    result = unwrapResponsePayload(result);
    var ok = response.status >= 200 && response.status <= 299;
    kobuStatus(id, response.status + " " + response.statusText + " (" + duration + "ms)", ok ? "var(--get)" : "var(--del)");
    box.textContent = "";
    box.appendChild(kobuCode(highlightJson(result)));
  } catch (failure) {
    kobuStatus(id, "Network Pipeline Failure", "var(--del)");
    kobuShowFailure(id, "Fetch pipeline system error details: " + (failure && failure.message ? failure.message : String(failure)));
  }
}

function openAuthModal() {
  document.getElementById("auth-modal").style.display = "flex";
}

function closeAuthModal() {
  document.getElementById("auth-modal").style.display = "none";
}

function saveAuthToken() {
  globalBearerToken = document.getElementById("auth-token-input").value.trim();
  var button = document.getElementById("auth-trigger-btn");
  if (button) {
    button.classList.toggle("active", globalBearerToken !== "");
    button.innerHTML = globalBearerToken !== "" ? KOBU_ICONS.key + " Authorized" : KOBU_ICONS.lock + " Authorize Key";
  }
  closeAuthModal();
}

function filterEndpoints() {
  var term = document.getElementById("api-search").value.toLowerCase();
  document.querySelectorAll(".sw-item").forEach(function (card) {
    var path = card.querySelector(".sw-path").textContent.toLowerCase();
    var summary = card.querySelector(".sw-summary").textContent.toLowerCase();
    var match = path.indexOf(term) !== -1 || summary.indexOf(term) !== -1;
    card.style.display = match ? "block" : "none";
    var link = document.getElementById("sidebar-link-" + card.id.slice("endpoint-card-".length));
    if (link) link.style.display = match ? "flex" : "none";
  });
}

function unwrapResponsePayload(data) {
  var first = Array.isArray(data) ? data[0] : data;
  if (first === undefined || first === null || typeof first !== "object") return data;
  if (typeof first.body === "string" && ("code" in first || "header" in first || "headers" in first)) {
    try {
      return JSON.parse(first.body);
    } catch (notJson) {
      return first.body;
    }
  }
  return data;
}

function highlightJson(obj) {
  if (obj === undefined || obj === null || obj === false || obj === 0 || obj === "") return "";
  var value = unwrapResponsePayload(obj);
  var text = typeof value === "string" ? value : JSON.stringify(value, null, 2);
  if (text === undefined) text = String(value);
  text = text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  return text.replace(
    /("(?:\\u[a-fA-F0-9]{4}|\\[^u]|[^\\"])*")(\s*:)?|\b(true|false)\b|\bnull\b|-?\d+(?:\.\d*)?(?:[eE][+-]?\d+)?/g,
    function (match, string, colon, bool) {
      if (string !== undefined) {
        return colon ? '<span class="jk">' + string + "</span>" + colon : '<span class="js">' + string + "</span>";
      }
      return '<span class="' + (bool ? "jb" : "jn") + '">' + match + "</span>";
    },
  );
}
