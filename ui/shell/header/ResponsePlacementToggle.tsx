import { Button, Tooltip } from "@heroui/react";
import { PanelBottom, PanelRight } from "lucide-react";
import { useEffect, useState } from "react";
import {
  broadcastResponsePlacement,
  placementOfEvent,
  readResponsePlacement,
  responseLayoutChangeEvent,
  saveResponsePlacement,
  type ResponsePlacement,
} from "../../request/response/response_placement";
import { HEADER_ACTION_BUTTON_CLASS, HEADER_ICON_PROPS } from "./header_look";
import { placementToggleFor } from "./placement_toggle_rules";

export type ResponsePlacementToggleProps = {
  placement?: ResponsePlacement;
  onChange?(placement: ResponsePlacement): void;
  triggerClassName?: string;
};

export function ResponsePlacementToggle({ placement, onChange, triggerClassName = HEADER_ACTION_BUTTON_CLASS }: ResponsePlacementToggleProps) {
  const [current, setCurrent] = useState<ResponsePlacement>(() => placement ?? readResponsePlacement());

  useEffect(() => {
    if (placement) setCurrent(placement);
  }, [placement]);

  useEffect(() => {
    const onLayout = (event: Event) => {
      const announced = placementOfEvent(event);
      if (announced) setCurrent(announced);
    };
    window.addEventListener(responseLayoutChangeEvent, onLayout);
    return () => window.removeEventListener(responseLayoutChangeEvent, onLayout);
  }, []);

  const toggle = placementToggleFor(current);
  const Icon = toggle.isSide ? PanelRight : PanelBottom;
  const press = () => {
    if (onChange) {
      onChange(toggle.target);
      return;
    }
    saveResponsePlacement(toggle.target);
    broadcastResponsePlacement(toggle.target);
    setCurrent(toggle.target);
  };

  return (
    <Tooltip content={toggle.label} placement="bottom" delay={500} closeDelay={0}>
      <Button isIconOnly size="sm" variant="light" radius="full" className={triggerClassName} aria-label={toggle.label} onPress={press}>
        <Icon {...HEADER_ICON_PROPS} />
      </Button>
    </Tooltip>
  );
}
