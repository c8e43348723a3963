#pragma once

// The application's title: the task bar's, the error box's caption, and the
// description Windows shows for vora_gui.exe. Nothing but a macro, so that a
// Windows .rc file can include it too (app_win32/vora_gui.rc.in).
#define VORA_APPLICATION_TITLE "Vora_gui v2"
