// What Enter in the URL field does, and when Send can be pressed.

export type UrlEnterAction = "save" | "send" | null;

export function urlEnterAction(args: { isSaving: boolean; isExample: boolean; dirty: boolean; url: string }): UrlEnterAction {
  if (args.isSaving) return null;
  if (args.isExample) return args.dirty ? "save" : null;
  return args.url.trim() !== "" ? "send" : null;
}

export const canSend = (url: string) => url.trim() !== "";
