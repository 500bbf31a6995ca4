// A project's variables.

import { invalid, notFound, ok } from "../lib/http.mjs";
import { newId } from "../lib/state.mjs";
import { blank, emit, isText, pathId, projectOf, variableRecord, variables } from "./tree_store.mjs";

function variableOfProject(user, params) {
  const project = projectOf(user, params.projectId);
  if (project.reply) return project;
  const variable = variables().get(pathId(params.envId));
  if (!variable || variable.project_id !== project.item.id) return { reply: notFound() };
  return { item: variable, workspaceId: project.workspaceId };
}

const eventData = (variable) => ({ environment: { ...variableRecord(variable), project_id: variable.project_id } });

export default function register(api, ctx) {
  api.post("/project/:projectId/environments", ({ user, params, body }) => {
    const project = projectOf(user, params.projectId);
    if (project.reply) return project.reply;
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    const variable = { id: newId(), project_id: project.item.id, name: body.name, value: isText(body.value) ? body.value : "" };
    variables().set(variable.id, variable);
    emit(ctx, project.workspaceId, "environment.created", eventData(variable));
    return ok(variableRecord(variable), "Variable created.");
  });

  api.patch("/project/:projectId/environments/:envId", ({ user, params, body }) => {
    const found = variableOfProject(user, params);
    if (found.reply) return found.reply;
    if ("name" in body && blank(body.name)) return invalid({ name: ["The name field is required."] });
    if (isText(body.name)) found.item.name = body.name;
    if (isText(body.value)) found.item.value = body.value;
    emit(ctx, found.workspaceId, "environment.updated", eventData(found.item));
    return ok(variableRecord(found.item), "Variable updated.");
  });

  api.delete("/project/:projectId/environments/:envId", ({ user, params }) => {
    const found = variableOfProject(user, params);
    if (found.reply) return found.reply;
    variables().delete(found.item.id);
    emit(ctx, found.workspaceId, "environment.deleted", eventData(found.item));
    return ok(null, "Variable deleted.");
  });
}
