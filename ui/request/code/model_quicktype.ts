// The type generator itself. Loaded only inside the model worker (or, where no worker
// exists, on the first generation), never with the start-up bundle.

import { InputData, jsonInputForTargetLanguage, quicktype } from "quicktype-core";
import type { ModelTargetId } from "./model_targets";
import type { ModelInput } from "./model_samples";

const rendererOptions = { "just-types": "true", "prefer-unions": "true", "nice-property-names": "true" };

export async function renderModels(lang: ModelTargetId, inputs: readonly ModelInput[]): Promise<string> {
  const json = jsonInputForTargetLanguage(lang);
  // Samples are handed over as text: the generator never resolves a source by address.
  for (const input of inputs) await json.addSource({ name: input.name, samples: [input.sample] });
  const inputData = new InputData();
  inputData.addInput(json);
  const result = await quicktype({ inputData, lang, rendererOptions });
  return result.lines.join("\n");
}
