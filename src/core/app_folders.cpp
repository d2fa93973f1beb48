#include "app_folders.h"

#include "xdg_paths.h"

#include "atomic_file.h"
#include "base/settings_folder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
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
    // /proc/self/exe is the executable's real path, links resolved, wherever it was started from.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!self.isEmpty())
        return WithSlash(QFileInfo(self).absolutePath());
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    return WithSlash(QDir::currentPath());
}

namespace {

QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

QMap<QString, QByteArray> ReadBundledRecord(const QString& path) {
    QMap<QString, QByteArray> record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(4096).trimmed();
        const qsizetype tab = line.lastIndexOf('\t');
        if (tab > 0)
            record.insert(QString::fromUtf8(line.left(tab)), line.mid(tab + 1));
    }
    return record;
}

// Size and modification time of a file, to tell "unchanged since the last start" without reading
// its megabytes. Empty for a missing file, and for one changed in the last seconds: the clock
// behind file times is coarse, so such a stamp could miss a second change of the same size.
QByteArray FileStamp(const QString& path) {
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    if (!info.exists() || modified.secsTo(QDateTime::currentDateTimeUtc()) < 2)
        return {};
    return QByteArray::number(info.size()) + ':' + QByteArray::number(modified.toMSecsSinceEpoch());
}

} // namespace

void SyncBundledSkins(const QString& bundledFolder, const QString& userFolder) {
    const QString recordPath = WithSlash(userFolder) + QStringLiteral(".bundled");
    const QMap<QString, QByteArray> old = ReadBundledRecord(recordPath);
    QMap<QString, QByteArray> record = old;
    // Stamps of the skin and its copy when both were last found the same: hashing 2x skins at
    // every start cost more than the rest of the start-up.
    const QString stampPath = WithSlash(userFolder) + QStringLiteral(".bundled-stamps");
    const QMap<QString, QByteArray> oldStamps = ReadBundledRecord(stampPath);
    QMap<QString, QByteArray> stamps;
    // Filtered by hand: a name filter would compile a regular expression, and with it map PCRE.
    for (const QFileInfo& file : QDir(bundledFolder).entryInfoList(QDir::Files)) {
        if (file.suffix().compare(QLatin1String("vnsk"), Qt::CaseInsensitive) != 0)
            continue;
        const QString name = file.fileName();
        const QString copy = WithSlash(userFolder) + name;
        const QByteArray installedStamp = FileStamp(file.absoluteFilePath());
        const QByteArray copyStamp = FileStamp(copy);
        const QByteArray stamp =
            installedStamp.isEmpty() || copyStamp.isEmpty() ? QByteArray() : installedStamp + '/' + copyStamp;
        if (!stamp.isEmpty() && oldStamps.value(name) == stamp) {
            stamps.insert(name, stamp);
            continue;
        }
        const QByteArray installed = FileHash(file.absoluteFilePath());
        if (installed.isEmpty())
            continue;
        const QByteArray present = QFileInfo::exists(copy) ? FileHash(copy) : QByteArray();
        if (present == installed) {
            record.insert(name, installed); // the same bytes: ours, whoever put them there
            if (!stamp.isEmpty())
                stamps.insert(name, stamp);
            continue;
        }
        // Replaced only when the file there is the very copy we made: anything else is the user's.
        if (!present.isEmpty() && (!old.contains(name) || old.value(name) != present))
            continue;
        QFile source(file.absoluteFilePath());
        if (source.open(QIODevice::ReadOnly) && WriteFileAtomically(copy, source.readAll()))
            record.insert(name, installed);
    }
    const auto write = [](const QString& path, const QMap<QString, QByteArray>& lines) {
        QByteArray text;
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            text += it.key().toUtf8() + '\t' + it.value() + '\n';
        WriteFileAtomically(path, text);
    };
    if (record != old)
        write(recordPath, record);
    if (stamps != oldStamps)
        write(stampPath, stamps);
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
