// Where the screens and application-wide pieces of the other subsystems are mounted.
// Each name below is replaced by the real component when its subsystem lands; until
// then it renders the least that keeps the routes and the session flow usable.

import type { ReactNode } from "react";
import { SignInPage } from "../service/SignInPage";
import { SessionExpiredModal } from "../service/SessionExpiredModal";
import { ThemeMenu } from "./ThemeMenu";
import { SyncRequestLogUser } from "../features/request_log/sync_request_log_user";
import { ReferralPage } from "../features/referral/ReferralPage";
import { AppCloseGuard } from "./guards/AppCloseGuard";
import { installDesktopGuards } from "./guards/desktop_guards";
import { AppContextMenuProvider } from "./context_menu/AppContextMenuProvider";
import { WorkspaceRoute } from "../workspace/screen/WorkspaceRoute";
import { DocsWizardPage } from "../features/docs/DocsWizardPage";
import { RealtimeBinding } from "../service/live/RealtimeBinding";
import { RealtimeLostNotice } from "../service/live/RealtimeLostNotice";

export { AppCloseGuard, installDesktopGuards, AppContextMenuProvider };
export { DocsWizardPage };

export { SignInPage, SessionExpiredModal, SyncRequestLogUser, ReferralPage, WorkspaceRoute, RealtimeBinding, RealtimeLostNotice };

export { AppUpdaterProvider } from "../features/updates/AppUpdaterProvider";
export { UpdateDialogsHost } from "../features/updates/UpdateDialogsHost";

function Frame({ title, children }: { title: string; children?: ReactNode }) {
  return (
    <main className="app-shell flex min-h-dvh flex-col">
      <header className="flex items-center justify-between border-b border-pm-border bg-pm-bg px-4 py-2">
        <h1 className="text-sm font-semibold">{title}</h1>
        <ThemeMenu />
      </header>
      <section className="p-4 text-sm">{children}</section>
    </main>
  );
}

