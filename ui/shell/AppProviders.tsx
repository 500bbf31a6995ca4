import type { ReactNode } from "react";
import { HeroUIProvider } from "@heroui/react";
import { useHref, useNavigate } from "react-router";
import { ThemeProvider } from "./ThemeProvider";
import { InvitationsRefresher } from "./InvitationsRefresher";
import {
  AppContextMenuProvider,
  AppUpdaterProvider,
  RealtimeBinding,
  RealtimeLostNotice,
  SessionExpiredModal,
  SyncRequestLogUser,
  UpdateDialogsHost,
} from "./screens";

export function AppProviders({ children }: { children: ReactNode }) {
  const navigate = useNavigate();
  return (
    <ThemeProvider>
      <HeroUIProvider navigate={navigate} useHref={useHref}>
        <AppContextMenuProvider>
          <AppUpdaterProvider>
            <InvitationsRefresher />
            <SyncRequestLogUser />
            {children}
            <SessionExpiredModal />
            <RealtimeBinding />
            <RealtimeLostNotice />
            <UpdateDialogsHost />
          </AppUpdaterProvider>
        </AppContextMenuProvider>
      </HeroUIProvider>
    </ThemeProvider>
  );
}
