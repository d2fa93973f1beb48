/*
 * Names the file kinds the program opens and builds file-dialog filters from them. Each set is a
 * text of "*.ext;" entries, and InExtSet tests a name by building the same form from its last
 * extension and searching the set for it, ignoring case. ClassifyName sorts given names into
 * folders and files, and the filter functions turn the sets into Qt dialog filter strings.
 */
#include "playlist/playlist_names.h"

#include <QFileInfo>

// Each entry ends with ";" so a key like "*.mp;" cannot match inside "*.mp3;"; the mixed case of
// entries does not matter because InExtSet ignores case.
const QString PlayableExtSet =
    QStringLiteral("*.mp1;*.mp2;*.mp3;*.ogg;*.aiff;*.wma;*.MO3;*.IT;*.XM;*.S3M;*.MTM;*.MOD;*.UMX;*.MID;"
                   "*.MIDI;*.RMI;*.KAR;*.wav;*.ape;*.flac;*.alac;*.cda;");
const QString ListExtSet = QStringLiteral("*.vnpl;*.cue;*.m3u;");
const QString ShortcutExtSet = QStringLiteral("*.lnk;");

QString ExtensionKey(const QString& name) {
    const QString file = QFileInfo(name).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    // Example: "Song.MP3" gives "*.mp3;"; only the last extension counts, so "a.mp3.txt" gives
    // "*.txt;".
    return QLatin1Char('*') + file.mid(dot).toLower() + QLatin1Char(';');
}

bool InExtSet(const QString& name, const QString& set) {
    const QString key = ExtensionKey(name);
    // "*.;" (a name ending in a dot) is not an extension any set lists.
    if (key.size() < 4)
        return false;
    return set.contains(key, Qt::CaseInsensitive);
}

TNameKind ClassifyName(const QString& name) {
    const QFileInfo info(name);
    // A name whose file part has no dot counts as a folder even when nothing by that name exists;
    // a folder with a dot in its name is caught by isDir.
    if (info.isDir() || !info.fileName().contains(QLatin1Char('.')))
        return TNameKind::nkFolder;
    return TNameKind::nkFile;
}

static QString Patterns(const QString& set) {
    // Qt takes blank-separated patterns and matches them case-sensitively here, so each pattern is
    // offered in both cases; the semicolon-separated text stays as the shown title.
    QStringList patterns;
    for (const QString& part : set.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Example: "*.mp3" becomes "*.mp3 *.MP3"; a variant already present is not added again.
        for (const QString& variant : {part.toLower(), part.toUpper()}) {
            if (!patterns.contains(variant))
                patterns << variant;
        }
    }
    return patterns.join(QLatin1Char(' '));
}

static QString FilterEntry(const QString& title, const QString& set) {
    return title + QStringLiteral(" (") + Patterns(set) + QLatin1Char(')');
}

QString AudioOpenFilter() {
    const QStringList groups = {
        QStringLiteral("*.mp1;*.mp2;*.mp3;*.ogg;*.aiff;*.wma;"),
        QStringLiteral("*.wav;*.ape;*.flac;*.alac;"),
        QStringLiteral("*.MO3;*.IT;*.XM;*.S3M;*.MTM;*.MOD;*.UMX;"),
        QStringLiteral("*.MID;*.MIDI;*.RMI;*.KAR;"),
        QStringLiteral("*.cda;"),
        ListExtSet,
    };
    QStringList entries;
    // The first entry covers every playable and list extension together.
    entries << FilterEntry(QStringLiteral("All playable files "), PlayableExtSet + ListExtSet);
    for (const QString& group : groups)
        entries << FilterEntry(QLatin1Char('(') + group + QLatin1Char(')'), group);
    return entries.join(QStringLiteral(";;"));
}

QString ListOpenFilter() {
    return FilterEntry(QLatin1Char('(') + ListExtSet + QLatin1Char(')'), ListExtSet);
}

QString SaveListFilter() {
    return QStringLiteral("VN PlayList (*.vnpl *.VNPL);;M3U PlayList (*.m3u *.M3U)");
}

QString WithTrailingSlash(const QString& folder) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}
