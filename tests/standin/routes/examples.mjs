// Saved examples of a request.

import { invalid, notFound, ok } from "../lib/http.mjs";
import { newId } from "../lib/state.mjs";
import { blank, emit, EXAMPLE_FIELDS, exampleOf, exampleRecord, examples, pick, requestOf } from "./tree_store.mjs";

function exampleOfRequest(user, params) {
  const request = requestOf(user, params.requestId);
  if (request.reply) return request;
  const example = exampleOf(user, params.exampleId);
  if (example.reply) return example;
  if (example.item.request_id !== request.item.id) return { reply: notFound() };
  return example;
}

const answer = (example, message) => ok(exampleRecord(example), message);

export default function register(api, ctx) {
  api.get("/request/:requestId/examples/:exampleId", ({ user, params }) => {
    const found = exampleOfRequest(user, params);
    return found.reply ?? answer(found.item, "OK");
  });

  api.post("/request/:requestId/examples", ({ user, params, body }) => {
    const request = requestOf(user, params.requestId);
    if (request.reply) return request.reply;
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    const example = { id: newId(), request_id: request.item.id, ...pick(body, EXAMPLE_FIELDS) };
    examples().set(example.id, example);
    emit(ctx, request.workspaceId, "example.created", { example: exampleRecord(example) });
    return answer(example, "Example created.");
  });

  api.patch("/request/:requestId/examples/:exampleId", ({ user, params, body }) => {
    const found = exampleOfRequest(user, params);
    if (found.reply) return found.reply;
    if ("name" in body && blank(body.name)) return invalid({ name: ["The name field is required."] });
    if (body.request_id !== undefined && body.request_id !== null) {
      const target = requestOf(user, body.request_id);
      if (target.reply) return target.reply;
      if (target.workspaceId !== found.workspaceId) return invalid({ request_id: ["The request is in another workspace."] });
      found.item.request_id = target.item.id;
    }
    Object.assign(found.item, pick(body, EXAMPLE_FIELDS));
    emit(ctx, found.workspaceId, "example.updated", { example: exampleRecord(found.item) });
    return answer(found.item, "Example updated.");
  });

  api.delete("/request/:requestId/examples/:exampleId", ({ user, params }) => {
    const found = exampleOfRequest(user, params);
    if (found.reply) return found.reply;
    examples().delete(found.item.id);
    emit(ctx, found.workspaceId, "example.deleted", { example: { id: found.item.id, request_id: found.item.request_id } });
    return ok(null, "Example deleted.");
  });

  api.post("/request/:requestId/examples/:exampleId/duplicate", ({ user, params, body }) => {
    const found = exampleOfRequest(user, params);
    if (found.reply) return found.reply;
    let requestId = found.item.request_id;
    if (body.request_id !== undefined && body.request_id !== null) {
      const target = requestOf(user, body.request_id);
      if (target.reply) return target.reply;
      if (target.workspaceId !== found.workspaceId) return invalid({ request_id: ["The request is in another workspace."] });
      requestId = target.item.id;
    }
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    const copy = { ...found.item, id: newId(), request_id: requestId, name: body.name.trim() };
    examples().set(copy.id, copy);
    emit(ctx, found.workspaceId, "example.created", { example: exampleRecord(copy) });
    return answer(copy, "Example duplicated.");
  });
}
