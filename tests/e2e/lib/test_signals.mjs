// The signals a test build answers (shell/gtk/test_hooks.cpp): SIGRTMIN+3, +4 and +5.
// Real-time signals have no names in node; glibc's SIGRTMIN is 34.
const SIGRTMIN = 34;
export const CHOOSE_MENU_ITEM = SIGRTMIN + 3;
export const WRITE_REPORT = SIGRTMIN + 4;
export const DESTROY_MAIN = SIGRTMIN + 5;
