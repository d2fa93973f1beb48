/*
 * Resets the settings by deleting the file, reloading the default options and writing the options
 * and windows back.
 */
#include "settings/settings_reset.h"

#include "core/ini_store.h"
#include "settings/options_model.h"

#include <QFile>

bool ResetSettings(const IniStore& ini, OptionsModel& options, const QString& downloadDefault,
                   const std::function<WindowSettings()>& collectWindows) {
    QFile::remove(ini.Path());
    options.Load(LoadOptions(ini, downloadDefault));
    const bool optionsSaved = SaveOptions(ini, options.Values());
    // Both saves run even when the first one fails.
    const bool windowsSaved = SaveExitSettings(ini, collectWindows());
    return optionsSaved && windowsSaved;
}
