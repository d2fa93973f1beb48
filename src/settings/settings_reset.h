#pragma once

#include "settings/player_settings.h"

#include <functional>

class IniStore;
class OptionsModel;

// "Сбросить": the settings file goes, every option takes its default and runs its effect, then the
// options and the windows (as they stand after those effects) are written again. False when either
// save could not be written.
bool ResetSettings(const IniStore& ini, OptionsModel& options, const QString& downloadDefault,
                   const std::function<WindowSettings()>& collectWindows);
