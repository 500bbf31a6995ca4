import { ConfirmDialog } from "../../shell/dialogs/ConfirmDialog";
import { answerCutResponseConfirm, useCutResponseQuestionOpen } from "./cut_response_store";

export const cutResponseTexts = {
  title: "Save shortened response?",
  description:
    "This response was shortened when it was kept for later: only its first part is still here. The example will hold the shortened text. Send the request again to save the full response.",
  confirm: "Save shortened",
};

/** Mounted once beside the request bar; answers the question of `askCutResponseConfirm`. */
export function CutResponseConfirm() {
  const isOpen = useCutResponseQuestionOpen();
  return (
    <ConfirmDialog
      isOpen={isOpen}
      title={cutResponseTexts.title}
      description={cutResponseTexts.description}
      confirmLabel={cutResponseTexts.confirm}
      confirmColor="warning"
      onOpenChange={(open) => {
        if (!open) answerCutResponseConfirm(false);
      }}
      onConfirm={() => answerCutResponseConfirm(true)}
    />
  );
}
