/*
 * Turns the file picked in the save dialog into the name preset in the header editor, and into the
 * final path for a .vnpl or .m3u save.
 */
#include "playlist/save_naming.h"

#include "core/name_helpers.h"
#include "playlist/playlist_names.h"

#include <QFileInfo>

static QString WithoutVnpl(QString name) {
    // The test ignores case, so "Rock.VNPL" becomes "Rock"; chop(5) drops the five characters of
    // ".vnpl".
    if (name.endsWith(QStringLiteral(".vnpl"), Qt::CaseInsensitive))
        name.chop(5);
    return name;
}

QString VnplEditorName(const QString& chosenFile) {
    return WithoutVnpl(QFileInfo(chosenFile).fileName());
}

QString VnplSavePath(const QString& chosenFile, const QString& editorName) {
    const QString folder = WithTrailingSlash(QFileInfo(chosenFile).absolutePath());
    QString name = SafeFileName(WithoutVnpl(editorName)).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Без названия");
    return TruncateText(UniqueFileName(folder, name, QStringLiteral(".vnpl"), 0), 254) +
           QStringLiteral(".vnpl");
}

QString M3uSavePath(const QString& chosenFile) {
    // The suffix is lower-cased, so "a.M3U" is kept as it is and "a.txt" becomes "a.txt.m3u".
    if (QFileInfo(chosenFile).suffix().toLower() == QStringLiteral("m3u"))
        return chosenFile;
    return chosenFile + QStringLiteral(".m3u");
}
