// Module load order is start-up order: settings, the cache client and the service
// client exist before the start-up statements run.
import "./shell/styles.css";
// First back-end command of the run: the response display snapshot.
import "./features/response_display/response_display_store";
import "./shell/app_settings_store";
import "./service/query_client";
import "./service/api_client";
import "./service/session_start";
import { startApp } from "./shell/startup";

startApp();
