export type BrandLogoProps = {
  size?: number;
  showText?: boolean;
  title?: string;
  subtitle?: string;
  className?: string;
};

/** The logo image with the wordmark beside it. */
export function BrandLogo({ size = 28, showText = true, title = "Kobu", subtitle, className }: BrandLogoProps) {
  return (
    <div className={`flex min-w-0 items-center gap-2 ${className ?? ""}`}>
      <img
        src="/logo.png"
        alt={title}
        width={size}
        height={size}
        className="shrink-0 object-contain"
        style={{ width: size, height: size }}
      />
      {showText ? (
        <div className="flex min-w-0 flex-col leading-tight">
          <span className="truncate text-[13px] font-semibold text-pm-text">{title}</span>
          {subtitle ? <span className="truncate text-[10px] text-pm-muted">{subtitle}</span> : null}
        </div>
      ) : null}
    </div>
  );
}
