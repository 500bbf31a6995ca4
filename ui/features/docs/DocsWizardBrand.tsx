import { BrandLogo } from "../../shell/header/BrandLogo";

export function DocsWizardBrand() {
  return <BrandLogo title="Kobu" subtitle="Docs Generator" />;
}
