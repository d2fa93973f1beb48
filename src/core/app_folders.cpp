#include "app_folders.h"

#include "xdg_paths.h"

#include "base/settings_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString WithSlash(QString path) {
    if (!path.endsWith(u'/'))
        path.append(u'/');
    return path;
}

// One level only, as callers expect of a missing subfolder; a failure shows later as a failed save.
QString CreatedOneLevel(const QString& path) {
    QDir().mkdir(path);
    return path;
}

// The MUSIC entry of user-dirs.dirs: XDG_MUSIC_DIR="$HOME/Music" or an absolute path.
QString UserMusicFolder() {
    QFile file(XdgConfigHome() + QStringLiteral("/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly)) {
        static const QRegularExpression entry(QStringLiteral("^\\s*XDG_MUSIC_DIR\\s*=\\s*\"(.*)\"\\s*$"));
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
            const QRegularExpressionMatch match = entry.match(line);
            if (!match.hasMatch())
                continue;
            QString value = match.captured(1);
            value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            if (value.startsWith(QStringLiteral("$HOME")))
                value = HomeFolder() + value.mid(5);
            // "$HOME/" alone means the entry is switched off.
            if (QDir::isAbsolutePath(value) && QDir::cleanPath(value) != QDir::cleanPath(HomeFolder()))
                return QDir::cleanPath(value);
            break;
        }
    }
    return HomeFolder() + QStringLiteral("/Music");
}

} // namespace

QString AppFolder() {
    const QString folder = WithSlash(QString::fromStdString(vornel::base::SettingsFolder()));
    QDir().mkpath(folder);
    return folder;
}

QString ProgramFolder() {
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return WithSlash(QFileInfo(self.symLinkTarget()).absolutePath());
}

QString SkinsFolder() {
    return CreatedOneLevel(AppFolder() + QStringLiteral("Skins/"));
}

QString SkinIconsFolder() {
    return CreatedOneLevel(SkinsFolder() + QStringLiteral("Icons/"));
}

QString EQStylesFolder() {
    return CreatedOneLevel(AppFolder() + QStringLiteral("EQStyles/"));
}

QString CacheFolder() {
    return CreatedOneLevel(AppFolder() + QStringLiteral("Cache/"));
}

QString PlayListsFolder() {
    return CreatedOneLevel(AppFolder() + QStringLiteral("PlayLists/"));
}

QString ModulesFolder() {
    return ProgramFolder() + QStringLiteral("Modules/");
}

QString VKMusicFolder() {
    return CreatedOneLevel(UserMusicFolder() + QStringLiteral("/VK Music"));
}

QString TempFolder() {
    return WithSlash(QDir::tempPath());
}

QString SettingsFilePath() {
    return AppFolder() + QStringLiteral("vornel.ini");
}
