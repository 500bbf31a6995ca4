// The Authorization sub-tab: the kind of authorisation and its credentials. The header
// itself is made only when the request is sent.
import { Autocomplete, AutocompleteItem } from "@heroui/react";
import type { AuthType, EditorRequest } from "../editor_request";
import { authKinds, chooseAuthKind } from "./auth_kinds";
import { VariableInput } from "./VariableInput";

type AuthorizationTabProps = {
  request: EditorRequest;
  onChange: (patch: Partial<EditorRequest>) => void;
};

type CredentialField = { label: string; field: "authToken" | "authUsername" | "authPassword" | "authApiKeyName" | "authApiKey"; masked?: boolean };

const credentialFields: Record<AuthType, CredentialField[]> = {
  none: [],
  bearer: [{ label: "Token", field: "authToken" }],
  basic: [
    { label: "Username", field: "authUsername" },
    { label: "Password", field: "authPassword", masked: true },
  ],
  apikey: [
    { label: "Key", field: "authApiKeyName" },
    { label: "Value", field: "authApiKey" },
  ],
};

export function AuthorizationTab({ request, onChange }: AuthorizationTabProps) {
  const kind = request.authType ?? "none";
  const fields = credentialFields[kind] ?? [];
  return (
    <div className="flex flex-col gap-4 p-3 sm:flex-row">
      <div className="flex w-full shrink-0 flex-col gap-2 sm:w-[220px]">
        <Autocomplete
          aria-label="Auth type"
          label="Auth Type"
          labelPlacement="outside"
          placeholder="Search auth type…"
          size="sm"
          variant="bordered"
          allowsCustomValue={false}
          selectedKey={kind}
          onSelectionChange={(key) => {
            if (key === null) return;
            const patch = chooseAuthKind(kind, key as AuthType);
            if (patch) onChange(patch);
          }}
        >
          {authKinds.map((k) => (
            <AutocompleteItem key={k.key}>{k.label}</AutocompleteItem>
          ))}
        </Autocomplete>
        <p className="text-[11px] leading-snug text-pm-muted">
          Credentials are stored as key/value pairs (same shape as the API). The authorization header is generated when you
          send the request.
        </p>
      </div>
      <div className="flex min-w-0 flex-1 flex-col gap-3">
        {kind === "none" ? (
          <div className="rounded border border-dashed border-pm-border p-4 text-center text-xs text-pm-muted">
            This request does not use any authorization.
          </div>
        ) : (
          fields.map((f) => (
            <label key={f.field} className="flex flex-col gap-1 text-[11px] font-medium text-pm-muted">
              {f.label}
              <VariableInput
                aria-label={f.label}
                placeholder={f.label}
                type={f.masked ? "password" : "text"}
                value={request[f.field] ?? ""}
                onChange={(text) => onChange({ [f.field]: text })}
              />
            </label>
          ))
        )}
      </div>
    </div>
  );
}
