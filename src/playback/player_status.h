#pragma once

// The player's state as the main window shows it; the values are stored in settings and match
// the tray icon's image order only through ShowStatus.
enum class TplayerStatus { Play = 0, Pause = 1, Stop = 2 };
