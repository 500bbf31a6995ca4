import { Dropdown, DropdownItem, DropdownMenu, DropdownTrigger } from "@heroui/react";
import { ChevronDown } from "lucide-react";
import { type HttpMethod, httpMethods, isHttpMethod, methodClassName } from "../editor_request";

type MethodMenuProps = { method: HttpMethod; onChange(method: HttpMethod): void };

export function MethodMenu({ method, onChange }: MethodMenuProps) {
  return (
    <Dropdown placement="bottom-start">
      <DropdownTrigger>
        <button type="button" aria-label="HTTP Method" className={`pm-method-trigger inline-flex items-center gap-1.5 ${methodClassName(method)}`}>
          {method}
          <ChevronDown size={14} aria-hidden className="text-pm-dim" />
        </button>
      </DropdownTrigger>
      <DropdownMenu
        aria-label="HTTP Method"
        selectionMode="single"
        selectedKeys={[method]}
        onAction={(key) => {
          const chosen = String(key);
          if (isHttpMethod(chosen)) onChange(chosen);
        }}
      >
        {httpMethods.map((m) => (
          <DropdownItem key={m} textValue={m} className={`font-semibold ${methodClassName(m)}`}>
            {m}
          </DropdownItem>
        ))}
      </DropdownMenu>
    </Dropdown>
  );
}
