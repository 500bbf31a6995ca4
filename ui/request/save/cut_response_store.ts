// The question asked before an example takes a response whose body was cut for storage.

import { createStore, useStore } from "zustand";

type CutResponseState = { pending: ((answer: boolean) => void) | null };

export const CutResponseStore = createStore<CutResponseState>()(() => ({ pending: null }));

export const useCutResponseQuestionOpen = () => useStore(CutResponseStore, (s) => s.pending !== null);

/** Resolves true when the user agrees; a second question answers the first one "no". */
export function askCutResponseConfirm(): Promise<boolean> {
  CutResponseStore.getState().pending?.(false);
  return new Promise((resolve) => {
    const answer = (value: boolean) => {
      if (CutResponseStore.getState().pending === answer) CutResponseStore.setState({ pending: null });
      resolve(value);
    };
    CutResponseStore.setState({ pending: answer });
  });
}

export function answerCutResponseConfirm(value: boolean): void {
  CutResponseStore.getState().pending?.(value);
}
