// The logo control: a preview with a remove button, or an upload square, and the letter
// field shown while there is no image.
import { ImagePlus, X } from "lucide-react";
import { useRef } from "react";

export type DocsLogoFieldProps = {
  logoFile: string;
  logoText: string;
  onLogoFile: (dataUrl: string) => void;
  onLogoText: (text: string) => void;
};

/** Reads the first chosen file as a data: URL when it is an image; anything else is ignored. */
export function readLogoFile(files: FileList | null, onRead: (dataUrl: string) => void): void {
  const file = files?.[0];
  if (!file || !file.type.startsWith("image/")) return;
  const reader = new FileReader();
  reader.onload = () => {
    if (typeof reader.result === "string") onRead(reader.result);
  };
  reader.readAsDataURL(file);
}

export function DocsLogoField({ logoFile, logoText, onLogoFile, onLogoText }: DocsLogoFieldProps) {
  const input = useRef<HTMLInputElement>(null);
  const choose = () => input.current?.click();
  const hasLogo = logoFile !== "";
  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center gap-3">
        {hasLogo ? (
          <div className="relative h-14 w-14 shrink-0">
            <img src={logoFile} alt="Logo preview" className="h-14 w-14 rounded-lg border border-pm-border object-contain" />
            <button
              type="button"
              aria-label="Remove logo"
              onClick={() => onLogoFile("")}
              className="absolute -right-1.5 -top-1.5 flex h-5 w-5 items-center justify-center rounded-full bg-danger text-white"
            >
              <X size={12} aria-hidden />
            </button>
          </div>
        ) : (
          <button
            type="button"
            aria-label="Choose logo image"
            onClick={choose}
            className="flex h-14 w-14 shrink-0 items-center justify-center rounded-lg border border-dashed border-pm-border-strong text-pm-muted hover:border-primary hover:text-primary"
          >
            <ImagePlus size={20} aria-hidden />
          </button>
        )}
        <div className="flex flex-col items-start gap-1">
          <button type="button" onClick={choose} className="rounded-md border border-pm-border px-2.5 py-1 text-xs font-medium text-pm-text hover:border-primary">
            {hasLogo ? "Change logo" : "Upload logo"}
          </button>
          <span className="text-[11px] text-pm-muted">
            {hasLogo ? "Image will be embedded as base64 in the exported file." : "Optional. If empty, the first letter of project name is used."}
          </span>
        </div>
        <input
          ref={input}
          type="file"
          accept="image/*"
          hidden
          data-testid="docs-logo-input"
          onChange={(e) => {
            readLogoFile(e.currentTarget.files, onLogoFile);
            e.currentTarget.value = "";
          }}
        />
      </div>
      {hasLogo ? null : (
        <input
          aria-label="Logo letter"
          value={logoText}
          maxLength={3}
          placeholder="K"
          onChange={(e) => onLogoText(e.currentTarget.value)}
          className="mx-auto w-20 rounded-lg border border-pm-border bg-pm-input px-2 py-1.5 text-center text-xl font-bold text-pm-text outline-none focus:border-primary focus:ring-2 focus:ring-primary-200"
        />
      )}
    </div>
  );
}
