// Saving a variable from an input's popover: reported to the caller in deferred mode (the
// variables editor saves later), otherwise created or updated with the service at once.
import type { EnvironmentVariable, Id } from "../../service/records";
import { errorText } from "../../service/api_client";
import { useCreateEnvironmentVariable, useUpdateEnvironmentVariable } from "../../service/mutations";
import { error as errorToast, success } from "../../shell/toasts";

export type DeferredVariableChange =
  | { kind: "create"; name: string; value: string }
  | { kind: "update"; envId: Id; name: string; value: string };

type Inputs = {
  deferred: boolean;
  onDeferredEnvSave?: (change: DeferredVariableChange) => void;
  workspaceId: Id | null;
  projectId: Id | null;
};

export function useVariableSave({ deferred, onDeferredEnvSave, workspaceId, projectId }: Inputs) {
  const create = useCreateEnvironmentVariable(workspaceId, projectId);
  const update = useUpdateEnvironmentVariable(workspaceId, projectId);
  const running = !deferred && (create.isPending || update.isPending);

  const created = async (name: string, value: string): Promise<boolean> => {
    try {
      await create.mutateAsync({ name, value });
      success(`Variable "${name}" added`);
      return true;
    } catch (failure) {
      errorToast(errorText(failure));
      return false;
    }
  };

  return {
    running,
    /** Save or Add of the placeholder panel; true when the popover should close. */
    async fromPanel(name: string, variable: EnvironmentVariable | undefined, box: string): Promise<boolean> {
      if (deferred) {
        onDeferredEnvSave?.(
          variable ? { kind: "update", envId: variable.id, name, value: box } : { kind: "create", name, value: box },
        );
        return true;
      }
      if (variable) {
        try {
          await update.mutateAsync({ envId: variable.id, name: variable.name, value: box });
          success("Variable saved");
        } catch (failure) {
          errorToast(errorText(failure));
        }
        return true;
      }
      if (workspaceId === null) return false;
      return created(name, box);
    },
    /** Save of the "Add new variable" row; true when the name should be inserted. */
    async addNew(name: string, box: string): Promise<boolean> {
      if (deferred) {
        onDeferredEnvSave?.({ kind: "create", name, value: box });
        return true;
      }
      return created(name, box);
    },
  };
}
