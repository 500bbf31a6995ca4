import { Button, Dropdown, DropdownItem, DropdownMenu, DropdownTrigger } from "@heroui/react";
import { Monitor, Moon, Sun } from "lucide-react";
import { useAppTheme } from "./ThemeProvider";
import type { ThemePreference } from "./theme";

const LABELS: Record<ThemePreference, string> = { light: "Light", dark: "Dark", system: "System" };

export function ThemeMenu({ className }: { className?: string }) {
  const { preference, resolvedTheme, setPreference } = useAppTheme();
  const Icon = preference === "system" ? Monitor : resolvedTheme === "dark" ? Moon : Sun;
  return (
    <Dropdown placement="bottom-end">
      <DropdownTrigger>
        <Button
          isIconOnly
          radius="full"
          size="sm"
          variant="light"
          className={className}
          aria-label={`Theme: ${LABELS[preference]} (${resolvedTheme})`}
        >
          <Icon width={18} height={18} strokeWidth={2} />
        </Button>
      </DropdownTrigger>
      <DropdownMenu
        aria-label="Theme"
        selectionMode="single"
        disallowEmptySelection
        selectedKeys={new Set([preference])}
        onAction={(key) => setPreference(String(key) as ThemePreference)}
      >
        <DropdownItem key="light" startContent={<Sun width={16} height={16} />}>
          Light
        </DropdownItem>
        <DropdownItem key="dark" startContent={<Moon width={16} height={16} />}>
          Dark
        </DropdownItem>
        <DropdownItem key="system" startContent={<Monitor width={16} height={16} />}>
          System
        </DropdownItem>
      </DropdownMenu>
    </Dropdown>
  );
}
