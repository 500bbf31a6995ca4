// A browser download: a hidden link to `url` clicked once and taken out of the page again.
// The caller owns `url` and revokes it when the browser no longer needs it.
export function clickDownloadLink(fileName: string, url: string): void {
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.rel = "noopener";
  link.style.display = "none";
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
  }
}
