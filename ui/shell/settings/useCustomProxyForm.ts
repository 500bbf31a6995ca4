// The custom proxy form: fields loaded from the settings, stored only after a test passes.
import { useState } from "react";
import { AppSettingsStore, useAppSettings } from "../app_settings_store";
import { error as errorToast, success as successToast } from "../toasts";
import { testCustomProxy } from "./proxy_test";

type Shown = { ok: boolean; message: string } | null;

export function useCustomProxyForm() {
  // The form mounts with each opening of the dialog, so the fields start from the store.
  const [url, setUrlText] = useState(() => AppSettingsStore.getState().customProxyUrl);
  const [username, setUsernameText] = useState(() => AppSettingsStore.getState().customProxyUsername);
  const [password, setPasswordText] = useState(() => AppSettingsStore.getState().customProxyPassword);
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<Shown>(null);
  const storedUrl = useAppSettings((s) => s.customProxyUrl);

  const edit = (set: (value: string) => void) => (value: string) => {
    set(value);
    setResult(null);
  };

  const confirm = async () => {
    if (busy) return;
    const taken = { url: url.trim(), username: username.trim(), password };
    const { applyCustomProxy } = AppSettingsStore.getState();
    if (taken.url === "") {
      applyCustomProxy({ url: "", username: "", password: "" });
      setResult({ ok: true, message: "Custom proxy cleared." });
      successToast("Custom proxy cleared.");
      return;
    }
    setBusy(true);
    setResult(null);
    try {
      const verdict = await testCustomProxy(taken);
      setResult({ ok: verdict.ok, message: verdict.message });
      if (verdict.ok) {
        applyCustomProxy(taken);
        successToast(verdict.message);
      } else {
        errorToast(verdict.message);
      }
    } finally {
      setBusy(false);
    }
  };

  return {
    url,
    username,
    password,
    setUrl: edit(setUrlText),
    setUsername: edit(setUsernameText),
    setPassword: edit(setPasswordText),
    busy,
    result,
    storedUrl,
    confirm,
  };
}
