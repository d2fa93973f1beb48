/*
 * Keeps the equalizer style files of one folder as a list of full paths. Scan rebuilds the list
 * from the folder, Save writes a new style file and appends its path, and Remove deletes a file
 * and drops its entry. Caption and Remove take an index into that list and answer empty or false
 * for one outside it. Reading a style and building the flat style go through the shared equalizer
 * settings code, not through the list.
 */
#include "settings/eq_styles.h"

#include "core/ini_store.h"
#include "core/name_helpers.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QString kStyleExt = QStringLiteral(".eqs");
constexpr int kMaxStylePath = 254;
// A file name here holds at most 255 bytes; room is kept for ".eqs" and a "(n)" suffix.
constexpr int kMaxNameBytes = 255 - 4 - 12;

QString FitNameBytes(QString name) {
    // TruncateText is asked for one character less than the current length on each pass, until the
    // UTF-8 form fits the 239-byte limit that kMaxNameBytes works out to.
    while (name.toUtf8().size() > kMaxNameBytes)
        name = TruncateText(name, name.size() - 1);
    return name;
}
} // namespace

void EqStyleList::Scan() {
    // Cleared first, so a second Scan does not list the same files twice.
    paths_.clear();
    FindFiles(folder_, QStringLiteral("*.eqs;"), paths_);
}

QString EqStyleList::Caption(int index) const {
    if (index < 0 || index >= paths_.size())
        return QString();
    return QFileInfo(paths_[index]).completeBaseName();
}

EqPositions EqStyleList::Read(const QString& path) {
    return ReadEqPositions(IniStore(path));
}

EqPositions EqStyleList::Flat() {
    EqPositions flat;
    flat.fill(SettingsKeys::kEqFlat);
    return flat;
}

QString EqStyleList::Save(const QString& name, const EqPositions& positions) {
    QString folder = folder_;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // The name is made file-safe before it is fitted, so the byte limit applies to the text that
    // actually becomes the file name.
    const QString safe = FitNameBytes(SafeFileName(name));
    // A nameless style would become a hidden ".eqs" with an empty menu entry.
    if (safe.trimmed().isEmpty())
        return QString();
    const QString base = UniqueFileName(folder, safe, kStyleExt);
    // The base is cut to kMaxStylePath before ".eqs" is added, so the extension is never lost to
    // the cut.
    const QString path = TruncateText(base, kMaxStylePath) + kStyleExt;
    if (!SaveEqPositions(IniStore(path), positions))
        return QString();
    // Appended at the end, not sorted in, so an index keeps naming the same style until a Remove.
    paths_.append(path);
    return path;
}

bool EqStyleList::Remove(int index) {
    if (index < 0 || index >= paths_.size())
        return false;
    QFile::remove(paths_[index]);
    // Every later index shifts down by one, so callers holding indices must re-read them.
    paths_.removeAt(index);
    return true;
}
