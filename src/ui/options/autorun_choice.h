#pragma once

#include <QString>

// "Добавить в автозагрузку ": the program's entry in the desktop's autostart folder follows the box.
// Empty when the box's state now holds; else why the entry could not be written, for the user (the
// box is then to be unticked, as nothing will start the player).
QString ApplyAutorunChoice(bool on, const QString& programPath);
