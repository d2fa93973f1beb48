#pragma once

#include "core/widgets/user_prompts.h"

#include <QString>

// The session ends (SIGTERM at logout or shutdown): the program must not wait for anybody. Every
// question on the screen gets its safe default, later ones are answered without a box, and what
// would have been a box goes to standard error and, where a notification server runs, to the desktop.
// The event loop is left unconditionally: a window that refuses to close cannot hold the end back.
void EndWithoutQuestions(DialogUserPrompts& prompts);

// What a box would have said, without the box: one line on standard error, and a desktop
// notification when the session bus has a server for them (waiting half a second at most).
void ReportWithoutBox(UserPrompts::Icon icon, const QString& text);
