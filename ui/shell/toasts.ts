import toast from "react-hot-toast";

/** Short messages at the top centre; they return at once and never fail. */
export function success(text: string): void {
  toast.success(text);
}

export function error(text: string): void {
  toast.error(text);
}
