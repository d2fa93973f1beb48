#include "ui/options/autorun_choice.h"

#include "core/xdg_paths.h"
#include "desktop/desktop_integration.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Where the desktop looks for autostart entries ($XDG_CONFIG_HOME/autostart, the freedesktop rule).
QString AutostartFolder() {
    return XdgConfigHome() + QStringLiteral("/autostart");
}

QString FailureReason() {
    const QFileInfo folder(AutostartFolder());
    const QString shown = QDir::toNativeSeparators(folder.filePath());
    if (!folder.isDir())
        return QStringLiteral("не удалось создать папку ") + shown;
    if (!folder.isWritable())
        return QStringLiteral("папка ") + shown + QStringLiteral(" недоступна для записи");
    return QStringLiteral("не удалось записать файл ") + shown + QStringLiteral("/vornel.desktop");
}

} // namespace

QString ApplyAutorunChoice(bool on, const QString& programPath) {
    const QString name = QLatin1String(kAutorunName);
    if (!on) {
        // An entry of another program under our file name is left alone, without a word.
        RemoveAutorun(name);
        return QString();
    }
    if (IsAutorun(name, programPath) || AddAutorun(name, programPath))
        return QString();
    return QStringLiteral("Не удалось добавить в автозагрузку:\n") + FailureReason() + u'.';
}
