/*
 * Makes the player the default opener of file types, and an autostart program, by writing the
 * user's freedesktop files: a desktop entry, a shared-mime-info package for the mime types only
 * this program defines, the [Default Applications] group of mimeapps.list, and an autostart entry.
 * RegisterFileTypes is the main path. It validates every extension and maps each one to a mime
 * type. It merges our types into the package and the mime types into the desktop entry, or uses a
 * system-wide entry instead when one starts this same program. It then puts our entry first in
 * each default list and runs the database tools once. Exec values are quoted and escaped on write
 * and read back by one matching pair of functions, so the program an entry starts can be compared
 * with the running one.
 */
#include "desktop/desktop_integration.h"

#include "core/atomic_file.h"
#include "core/ini_store.h"
#include "core/product_name.h"
#include "core/xdg_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The same name serves the user's entry, the installed package's entry and the autostart entry,
// and it is the handler written into mimeapps.list; registrations written under another name would
// no longer be found.
const QString kDesktopFileName = QStringLiteral("vornel.desktop");
const QString kEntryGroup = QStringLiteral("Desktop Entry");
const QString kDefaultsGroup = QStringLiteral("Default Applications");
const QString kPlaylistMimeType = QStringLiteral("application/x-vornel-playlist");
const QString kSkinMimeType = QStringLiteral("application/x-vornel-skin");

QString ApplicationsFolder() {
    return XdgDataHome() + QStringLiteral("/applications/");
}
QString DesktopEntryPath() {
    return ApplicationsFolder() + kDesktopFileName;
}
QString MimeFolder() {
    return XdgDataHome() + QStringLiteral("/mime/");
}
QString MimePackagePath() {
    return MimeFolder() + QStringLiteral("packages/vornel.xml");
}
QString MimeAppsPath() {
    return XdgConfigHome() + QStringLiteral("/mimeapps.list");
}
QString AutostartPath() {
    return XdgConfigHome() + QStringLiteral("/autostart/") + kDesktopFileName;
}

// $XDG_DATA_DIRS, the system's data folders, in order of preference; relative entries are ignored.
QStringList XdgDataDirs() {
    QStringList dirs;
    const QString value = qEnvironmentVariable("XDG_DATA_DIRS");
    // An unset or empty variable falls back to the standard default; for example
    // "/opt/share::/usr/share" yields /opt/share and /usr/share, with the empty field skipped.
    for (const QString& dir : (value.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : value)
                                  .split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs.append(QDir::cleanPath(dir));
    }
    return dirs;
}

// Extensions are program constants, but a path or markup character in one must not reach a file.
bool ValidExtension(const QString& ext) {
    // Accepts 1 to 16 ASCII letters or digits: "mp3" and "MO3" pass, while "tar.gz", the empty
    // string and any non-ASCII letter fail.
    if (ext.isEmpty() || ext.size() > 16)
        return false;
    for (QChar c : ext) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80))
            return false;
    }
    return true;
}

QString RunningProgramPath() {
    // Without a QCoreApplication instance, the Linux /proc link to the running executable is read
    // instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// The program an entry's Exec starts, as a real path; empty when it names nothing that exists.
QString EntryProgram(const QString& entryPath) {
    const IniStore entry(entryPath, IniLineEnd::Lf);
    // A missing file or Exec key reads as empty and gives an empty result. A bare name such as
    // "vornel" is looked up on PATH. canonicalFilePath resolves symlinks and returns empty for a
    // path that does not exist, so two entries that start the same file through different links
    // compare equal.
    QString program = DesktopExecProgram(entry.ReadString(kEntryGroup, QStringLiteral("Exec"), {}));
    if (!program.isEmpty() && !program.contains(u'/'))
        program = QStandardPaths::findExecutable(program);
    return program.isEmpty() ? QString() : QFileInfo(program).canonicalFilePath();
}

QStringList SplitList(const QString& value) {
    // " a.desktop ; ;b.desktop;" gives ["a.desktop", "b.desktop"]: trimming can leave an item
    // empty, and that item is then dropped.
    QStringList items = value.split(u';', Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    items.removeAll(QString());
    return items;
}

QString JoinList(const QStringList& items) {
    // Keeps the trailing ';' of the freedesktop list format: ["a", "b"] gives "a;b;", and an empty
    // list gives an empty string rather than ";".
    return items.isEmpty() ? QString() : items.join(u';') + u';';
}

// Runs a desktop database tool when it is installed; its absence or failure changes nothing for us.
void RunTool(const QString& name, const QString& folder) {
    const QString program = QStandardPaths::findExecutable(name);
    // Installed system-wide, the user may have no folder of their own to index.
    if (program.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // stderr is forwarded to ours and stdout is discarded, so no output is left buffered unread.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {folder});
    // A tool that starts but runs past 30 seconds is killed and then waited for; one that fails to
    // start is left alone, and the exit status is never looked at.
    if (process.waitForStarted(5000) && !process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// --- our own mime types -------------------------------------------------------------------

struct OwnMimeType {
    // One mime-type element of our package: the untranslated comment, a single glob pattern such
    // as "*.vnpl" and an optional icon-theme name; the type string itself is the map key.
    QString comment;
    QString glob;
    QString icon;
};

// A missing or unreadable file gives an empty map, so the first registration starts from nothing.
// Glob, icon and comment elements belong to the last mime-type opened before them. Only the
// comment without xml:lang is kept, and a later glob replaces an earlier one, so each type ends
// with one pattern.
QMap<QString, OwnMimeType> ReadOwnMimeTypes(const QString& path) {
    QMap<QString, OwnMimeType> types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    QXmlStreamReader xml(&file);
    QString current;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QStringLiteral("mime-type")) {
            current = xml.attributes().value(QStringLiteral("type")).toString();
            if (!current.isEmpty())
                types.insert(current, {});
        } else if (!current.isEmpty() && xml.name() == QStringLiteral("glob")) {
            types[current].glob = xml.attributes().value(QStringLiteral("pattern")).toString();
        } else if (!current.isEmpty() && xml.name() == QStringLiteral("icon")) {
            types[current].icon = xml.attributes().value(QStringLiteral("name")).toString();
        } else if (!current.isEmpty() && xml.name() == QStringLiteral("comment") &&
                   xml.attributes().value(QStringLiteral("xml:lang")).isEmpty()) {
            types[current].comment = xml.readElementText();
        }
    }
    return types;
}

// QMap iterates in key order, so the same set of types always gives the same bytes. Comment and
// glob are always written; the icon only when it is set.
QByteArray OwnMimeTypesXml(const QMap<QString, OwnMimeType>& types) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        xml.writeStartElement(QStringLiteral("mime-type"));
        xml.writeAttribute(QStringLiteral("type"), it.key());
        xml.writeTextElement(QStringLiteral("comment"), it->comment);
        if (!it->icon.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("icon"));
            xml.writeAttribute(QStringLiteral("name"), it->icon);
        }
        xml.writeEmptyElement(QStringLiteral("glob"));
        xml.writeAttribute(QStringLiteral("pattern"), it->glob);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// The packages folder is created first; if that fails, the package is not written.
bool WriteOwnMimeTypes(const QMap<QString, OwnMimeType>& types) {
    return QDir().mkpath(MimeFolder() + QStringLiteral("packages")) &&
           WriteFileAtomically(MimePackagePath(), OwnMimeTypesXml(types));
}

// An icon name ("vornel-list") is kept; a path or anything else is not one and is dropped.
QString IconName(const QString& icon) {
    // "vornel-list" and "a_b.1" pass; "/usr/share/x.png" contains '/' and gives empty, so no icon
    // element is written for it.
    for (QChar c : icon) {
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') || c.unicode() >= 0x80)
            return QString();
    }
    return icon;
}

// One requested extension with the mime type MimeTypeForExtension chose for it, plus the
// description and icon, which are used only when that type is one we define.
struct MimeChoice {
    QString ext;
    QString mimeType;
    QString typeName;
    QString icon;
};

// Defines the mime types among choices that are ours, in one write; *changed tells whether the
// mime database needs a refresh.
bool EnsureOwnMimeTypes(const QList<MimeChoice>& choices, const QString& installedEntry, bool* changed) {
    // Starts from the user's existing package, so types registered earlier and absent from choices
    // stay defined.
    QMap<QString, OwnMimeType> types = ReadOwnMimeTypes(MimePackagePath());
    // An installed package defines its types in the system's database: they are not written twice.
    const QMap<QString, OwnMimeType> installed =
        installedEntry.isEmpty() ? QMap<QString, OwnMimeType>()
                                 : ReadOwnMimeTypes(QFileInfo(installedEntry).absolutePath() +
                                                    QStringLiteral("/../mime/packages/vornel.xml"));
    *changed = false;
    // Only types under /x-vornel- are ours to define. For an installed entry at
    // /usr/share/applications/vornel.desktop, the package checked above is
    // /usr/share/applications/../mime/packages/vornel.xml, that is,
    // /usr/share/mime/packages/vornel.xml.
    for (const MimeChoice& choice : choices) {
        if (!choice.mimeType.contains(QStringLiteral("/x-vornel-")) || installed.contains(choice.mimeType))
            continue;
        const OwnMimeType wanted{choice.typeName, QStringLiteral("*.") + choice.ext.toLower(),
                                 IconName(choice.icon)};
        // An entry equal in glob, comment and icon needs no write. Any difference, such as a
        // changed description, replaces the whole entry and marks the batch changed.
        const auto known = types.constFind(choice.mimeType);
        if (known != types.cend() && known->glob == wanted.glob && known->comment == wanted.comment &&
            known->icon == wanted.icon)
            continue;
        types.insert(choice.mimeType, wanted);
        *changed = true;
    }
    // When nothing changed, nothing is written and the result is success. Otherwise *changed stays
    // true even if the write fails, and the result is false.
    return !*changed || WriteOwnMimeTypes(types);
}

// --- the desktop entry --------------------------------------------------------------------

bool WriteDesktopEntry(const QStringList& addedMimeTypes, const QString& programPath) {
    if (!QDir().mkpath(ApplicationsFolder()))
        return false;
    const IniStore old(DesktopEntryPath(), IniLineEnd::Lf);
    // The mime types already listed are kept and the new ones appended after them, so registering
    // one type never drops another from the entry.
    QStringList mimeTypes = SplitList(old.ReadString(kEntryGroup, QStringLiteral("MimeType"), {}));
    for (const QString& mimeType : addedMimeTypes) {
        if (!mimeTypes.contains(mimeType))
            mimeTypes.append(mimeType);
    }
    // The Exec value is rebuilt from programPath on every write, so registering from a program in
    // a new place points the entry at that path.
    return WriteFileAtomically(DesktopEntryPath(),
                               DesktopEntryText(DesktopExecArgument(programPath), mimeTypes));
}

// Installed system-wide, the user's own entry of the same name would hide the package's: one of
// ours for this program, or for a program that is gone, is removed.
void RemoveShadowingEntry(const QString& installedEntry) {
    // An entry whose program no longer exists (empty result) or resolves to the same file as the
    // installed entry's program is removed; one that starts a different existing program stays.
    if (!QFileInfo(DesktopEntryPath()).isFile())
        return;
    const QString program = EntryProgram(DesktopEntryPath());
    if (program.isEmpty() || program == EntryProgram(installedEntry))
        QFile::remove(DesktopEntryPath());
}

// Escapes backslash, newline, carriage return and tab as the Desktop Entry string values require;
// spaces are left as they are.
QString EscapeValue(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

QString UnescapeValue(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is copied as it is.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // \s, \n, \t and \r map to their characters; any other escaped character stands for
        // itself, so an escaped backslash reads as one backslash.
        const QChar next = text[++i];
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else
            out += next;
    }
    return out;
}

} // namespace

// For /x$y the quoting gives "/x\$y", and the string escaping then doubles its backslash to
// "/x\\$y"; DesktopExecProgram undoes the two steps in reverse order.
QString DesktopExecArgument(const QString& argument) {
    // freedesktop Desktop Entry standard, "The Exec key": inside double quotes the characters " ` $ \ are
    // escaped with a backslash, a literal "%" is doubled; then the string-value escaping applies.
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return EscapeValue(quoted);
}

// String unescaping comes first, then the Exec quoting is undone. An unquoted value keeps its text
// up to the first space, so "vornel %F" gives "vornel". A quoted value runs to the closing quote,
// each backslash taking the next character literally, and a missing closing quote takes the rest
// of the text.
QString DesktopExecProgram(const QString& exec) {
    const QString text = UnescapeValue(exec.trimmed());
    QString program;
    qsizetype i = 0;
    if (text.startsWith(u'"')) {
        for (i = 1; i < text.size() && text[i] != u'"'; ++i) {
            if (text[i] == u'\\' && i + 1 < text.size())
                ++i;
            program += text[i];
        }
    } else {
        program = text.section(u' ', 0, 0);
    }
    // Reverses the doubling done by DesktopExecArgument: "100%%" becomes "100%".
    program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return program;
}

QByteArray DesktopEntryText(const QString& exec, QStringList mimeTypes) {
    // Sorting makes the MimeType line independent of registration order, so rewriting with the
    // same set gives the same file.
    mimeTypes.sort();
    // %F lets the desktop pass any number of files. TryExec is the program without quoting, which
    // lets desktops ignore the entry once that file is gone.
    const QStringList lines{
        u'[' + kEntryGroup + u']',
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=" VORNEL_PRODUCT_NAME),
        QStringLiteral("GenericName=Audio player"),
        QStringLiteral("GenericName[ru]=Аудиоплеер"),
        QStringLiteral("Comment=Skinnable audio player"),
        QStringLiteral("Comment[ru]=Аудиоплеер со скинами"),
        QStringLiteral("Exec=") + exec + QStringLiteral(" %F"),
        QStringLiteral("TryExec=") + DesktopExecProgram(exec),
        QStringLiteral("Icon=") + QLatin1String(kProgramIconName),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=AudioVideo;Audio;Player;"),
        QStringLiteral("Keywords=music;audio;player;playlist;skin;"),
        QStringLiteral("MimeType=") + JoinList(mimeTypes),
    };
    return (lines.join(u'\n') + u'\n').toUtf8();
}

// Uses the same /x-vornel- filter as registration, but skips an invalid extension instead of
// failing; a later type with the same mime type replaces an earlier one in the map.
QByteArray OwnMimePackage(const QList<FileTypeRegistration>& types) {
    QMap<QString, OwnMimeType> own;
    for (const FileTypeRegistration& type : types) {
        const QString mimeType = MimeTypeForExtension(type.ext, type.typeName);
        if (mimeType.contains(QStringLiteral("/x-vornel-")) && ValidExtension(type.ext))
            own.insert(mimeType,
                       {type.typeName, QStringLiteral("*.") + type.ext.toLower(), IconName(type.iconName)});
    }
    return OwnMimeTypesXml(own);
}

QString InstalledDesktopEntry() {
    // Returns empty when the running program's path cannot be resolved. The data folders are
    // searched in preference order, and the first vornel.desktop whose Exec resolves to this same
    // file wins; an entry for another copy of the program is passed over.
    const QString self = QFileInfo(RunningProgramPath()).canonicalFilePath();
    if (self.isEmpty())
        return {};
    for (const QString& dir : XdgDataDirs()) {
        const QString path = dir + QStringLiteral("/applications/") + kDesktopFileName;
        if (QFileInfo(path).isFile() && EntryProgram(path) == self)
            return path;
    }
    return {};
}

QString MimeTypeForExtension(const QString& ext, const QString& typeName) {
    const QString lower = ext.toLower();
    // Our two formats always get our own types, whatever the system database says about those
    // extensions. Case is folded first, so "VNPL" matches too.
    if (lower == QStringLiteral("vnpl"))
        return kPlaylistMimeType;
    if (lower == QStringLiteral("vnsk"))
        return kSkinMimeType;
    // The extension is matched by name only, through a made-up file name. An unknown extension
    // gets the database's default type, which counts as unknown: "abc" then gives
    // application/x-vornel-abc with the list type name and audio/x-vornel-abc with any other name.
    const QMimeDatabase db;
    const QMimeType known =
        db.mimeTypeForFile(QStringLiteral("file.") + lower, QMimeDatabase::MatchExtension);
    if (known.isValid() && !known.isDefault())
        return known.name();
    const bool list = typeName == QLatin1String(kListFileTypeName);
    return (list ? QStringLiteral("application/x-vornel-") : QStringLiteral("audio/x-vornel-")) + lower;
}

bool RegisterFileType(const QString& ext, const QString& typeName, const QString& iconName,
                      const QString& programPath) {
    // A one-element batch, so a single type goes through the same validation, writes and refreshes
    // as many.
    return RegisterFileTypes({{ext, typeName, iconName}}, programPath);
}

bool UnregisterFileType(const QString& ext, const QString& typeName) {
    // The icon plays no part in unregistering, so it is left empty.
    return UnregisterFileTypes({{ext, typeName, {}}});
}

bool RegisterFileTypes(const QList<FileTypeRegistration>& types, const QString& programPath) {
    QList<MimeChoice> choices;
    for (const FileTypeRegistration& type : types) {
        // Every extension is checked before anything is written, so one invalid extension fails
        // the batch with no file changed.
        if (!ValidExtension(type.ext))
            return false;
        choices.append(
            {type.ext, MimeTypeForExtension(type.ext, type.typeName), type.typeName, type.iconName});
    }
    const QString program = programPath.isEmpty() ? RunningProgramPath() : programPath;
    QStringList mimeTypes;
    for (const MimeChoice& choice : choices)
        mimeTypes.append(choice.mimeType);
    // Installed system-wide, the user's defaults name the package's entry, which already lists
    // every type: no second entry is written.
    const QString installed = programPath.isEmpty() ? InstalledDesktopEntry() : QString();
    bool mimeChanged = false;
    // The mime package comes first, then the desktop entry, then the folder that holds
    // mimeapps.list; a failure in any of them returns before the defaults are touched.
    if (!EnsureOwnMimeTypes(choices, installed, &mimeChanged) ||
        !(installed.isEmpty() ? WriteDesktopEntry(mimeTypes, program) : true) ||
        !QDir().mkpath(XdgConfigHome()))
        return false;
    if (!installed.isEmpty())
        RemoveShadowingEntry(installed);

    IniSave save = IniStore(MimeAppsPath(), IniLineEnd::Lf).BeginSave();
    bool written = true;
    for (const QString& mimeType : mimeTypes) {
        // Ours goes first; the previous choices stay behind it and come back when we are unregistered.
        QStringList handlers = SplitList(save.ReadString(kDefaultsGroup, mimeType, {}));
        // removeAll before prepend keeps our name exactly once: "other.desktop;vornel.desktop;"
        // becomes "vornel.desktop;other.desktop;".
        handlers.removeAll(kDesktopFileName);
        handlers.prepend(kDesktopFileName);
        // The write is evaluated before the &&, so every type is still written after one fails,
        // while that single failure keeps the result false.
        written = save.WriteString(kDefaultsGroup, mimeType, JoinList(handlers)) && written;
    }
    // Commit runs only when every write succeeded.
    written = written && save.Commit();
    // Each database is refreshed once for the whole batch: a refresh per type made registering
    // every type take a second.
    if (mimeChanged)
        RunTool(QStringLiteral("update-mime-database"), MimeFolder());
    // The desktop database is refreshed on every call, even when only mimeapps.list changed.
    RunTool(QStringLiteral("update-desktop-database"), ApplicationsFolder());
    return written;
}

bool UnregisterFileTypes(const QList<FileTypeRegistration>& types) {
    for (const FileTypeRegistration& type : types) {
        if (!ValidExtension(type.ext))
            return false;
    }
    IniSave save = IniStore(MimeAppsPath(), IniLineEnd::Lf).BeginSave();
    for (const FileTypeRegistration& type : types) {
        const QString mimeType = MimeTypeForExtension(type.ext, type.typeName);
        QStringList handlers = SplitList(save.ReadString(kDefaultsGroup, mimeType, {}));
        // Only a list headed by our entry is touched. If another program became the default after
        // us, its choice stays, and so does our name further down its list.
        if (handlers.isEmpty() || handlers.first() != kDesktopFileName)
            continue;
        handlers.removeAll(kDesktopFileName);
        // When no previous handler is left, the key is deleted rather than written empty.
        if (handlers.isEmpty())
            save.DeleteKey(kDefaultsGroup, mimeType);
        else
            save.WriteString(kDefaultsGroup, mimeType, JoinList(handlers));
    }
    const bool saved = save.Commit();
    // The mime package and the entry's MimeType line are left as they are; only the defaults
    // change.
    RunTool(QStringLiteral("update-desktop-database"), ApplicationsFolder());
    return saved;
}

bool IsFileTypeRegistered(const QString& ext, const QString& typeName) {
    // Without our entry, either the user's or an installed one, a mimeapps.list naming
    // vornel.desktop points at nothing, so the type does not count as registered.
    if (!ValidExtension(ext) ||
        (!QFileInfo(DesktopEntryPath()).isFile() && InstalledDesktopEntry().isEmpty()))
        return false;
    const QString mimeType = MimeTypeForExtension(ext, typeName);
    const QStringList handlers =
        SplitList(IniStore(MimeAppsPath(), IniLineEnd::Lf).ReadString(kDefaultsGroup, mimeType, {}));
    return !handlers.isEmpty() && handlers.first() == kDesktopFileName;
}

bool AddAutorun(const QString& valueName, const QString& command) {
    // A line break in the name would start a new key in the written entry; an empty command is
    // refused too.
    if (command.isEmpty() || valueName.contains(u'\n') || valueName.contains(u'\r') ||
        !QDir().mkpath(QFileInfo(AutostartPath()).absolutePath()))
        return false;
    // The command is quoted as a single Exec argument, so a path containing spaces or $ survives
    // the round trip.
    const QStringList lines{
        u'[' + kEntryGroup + u']',           QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + valueName, QStringLiteral("Exec=") + DesktopExecArgument(command),
        QStringLiteral("Terminal=false"),    QStringLiteral("X-GNOME-Autostart-enabled=true"),
    };
    return WriteFileAtomically(AutostartPath(), (lines.join(u'\n') + u'\n').toUtf8());
}

bool IsAutorun(const QString& valueName, const QString& programPath) {
    const IniStore entry(AutostartPath(), IniLineEnd::Lf);
    // An entry under our file name but with another Name counts as not ours.
    if (!QFileInfo(entry.Path()).isFile() ||
        entry.ReadString(kEntryGroup, QStringLiteral("Name"), {}) != valueName)
        return false;
    // Hidden=true or X-GNOME-Autostart-enabled=false marks a disabled entry, which does not count.
    if (entry.ReadString(kEntryGroup, QStringLiteral("Hidden"), {}) == QStringLiteral("true") ||
        entry.ReadString(kEntryGroup, QStringLiteral("X-GNOME-Autostart-enabled"), {}) ==
            QStringLiteral("false"))
        return false;
    const QString program = DesktopExecProgram(entry.ReadString(kEntryGroup, QStringLiteral("Exec"), {}));
    // Only the file name of programPath has to appear: with programPath /opt/vornel/vornel, an
    // Exec of "/usr/bin/vornel" still counts.
    return !program.isEmpty() && program.contains(QFileInfo(programPath).fileName(), Qt::CaseSensitive);
}

bool RemoveAutorun(const QString& valueName) {
    const IniStore entry(AutostartPath(), IniLineEnd::Lf);
    // Nothing to remove counts as success.
    if (!QFileInfo(entry.Path()).exists())
        return true;
    // Another entry under our file name is not ours to delete.
    if (entry.ReadString(kEntryGroup, QStringLiteral("Name"), {}) != valueName)
        return false;
    return QFile::remove(entry.Path());
}
