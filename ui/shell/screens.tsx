// Where the screens and application-wide pieces of the other subsystems are mounted.

import { lazy } from "react";
import { SignInPage } from "../service/SignInPage";
import { SessionExpiredModal } from "../service/SessionExpiredModal";
import { SyncRequestLogUser } from "../features/request_log/sync_request_log_user";
import { ReferralPage } from "../features/referral/ReferralPage";
import { AppCloseGuard } from "./guards/AppCloseGuard";
import { installDesktopGuards } from "./guards/desktop_guards";
import { AppContextMenuProvider } from "./context_menu/AppContextMenuProvider";
import { WorkspaceRoute } from "../workspace/screen/WorkspaceRoute";
import { RealtimeBinding } from "../service/live/RealtimeBinding";
import { RealtimeLostNotice } from "../service/live/RealtimeLostNotice";

export { AppCloseGuard, installDesktopGuards, AppContextMenuProvider };
// The documentation wizard is a chunk of its own, loaded when its route opens.
export const DocsWizardPage = lazy(() => import("../features/docs/DocsWizardPage").then((m) => ({ default: m.DocsWizardPage })));

export { SignInPage, SessionExpiredModal, SyncRequestLogUser, ReferralPage, WorkspaceRoute, RealtimeBinding, RealtimeLostNotice };

export { AppUpdaterProvider } from "../features/updates/AppUpdaterProvider";
export { UpdateDialogsHost } from "../features/updates/UpdateDialogsHost";
