#include "xdg_paths.h"

#include <QDir>

namespace {

QString AbsoluteFromEnvironment(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

} // namespace

QString HomeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : QDir::cleanPath(home);
}

QString XdgConfigHome() {
    return AbsoluteFromEnvironment("XDG_CONFIG_HOME", HomeFolder() + "/.config");
}

QString XdgDataHome() {
    return AbsoluteFromEnvironment("XDG_DATA_HOME", HomeFolder() + "/.local/share");
}
