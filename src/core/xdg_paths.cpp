/*
 * Qt-string wrappers around the shared vornel::base folder functions, converting their std::string
 * results.
 */
#include "xdg_paths.h"

#include "base/settings_folder.h"

QString HomeFolder() {
    return QString::fromStdString(vornel::base::HomeFolder());
}

QString XdgConfigHome() {
    return QString::fromStdString(vornel::base::XdgConfigHome());
}

QString XdgDataHome() {
    return QString::fromStdString(vornel::base::XdgDataHome());
}
