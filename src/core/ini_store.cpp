#include "ini_store.h"

#include "atomic_file.h"
#include "text_codec.h"

#include <QFile>

#include <limits>

namespace {

// Settings files are small; a larger file is not read whole.
constexpr qint64 kMaxIniSize = 16 * 1024 * 1024;

// The file's lines; a missing file has none. readable (when given) turns false for a file that
// exists but cannot be read whole, which a write must then not replace with a few keys.
QStringList LoadLines(const QString& path, bool* readable = nullptr) {
    if (readable)
        *readable = true;
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxIniSize) {
        if (readable)
            *readable = false;
        return {};
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return SplitTextLines(DecodeLegacyText(bytes));
}

bool SectionHeader(const QString& line, QString* name) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return false;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return false;
    *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

bool KeyLine(const QString& line, QString* key, QString* value) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return false;
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return false;
    *key = trimmed.left(eq).trimmed();
    if (value)
        *value = trimmed.mid(eq + 1).trimmed();
    return true;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section's lines are: the header index and one past its last key line. The first of
// several sections with the same name wins, as with the Windows profile calls.
struct SectionRange {
    qsizetype header = -1;
    qsizetype end = -1;
};

SectionRange FindSection(const QStringList& lines, const QString& section) {
    SectionRange range;
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!SectionHeader(lines[i], &name))
            continue;
        if (range.header >= 0)
            break;
        if (SameName(name, section))
            range.header = i;
    }
    if (range.header < 0)
        return range;
    range.end = range.header + 1;
    for (qsizetype i = range.header + 1; i < lines.size() && !SectionHeader(lines[i], &name); ++i) {
        if (!lines[i].trimmed().isEmpty())
            range.end = i + 1;
    }
    return range;
}

qsizetype FindKey(const QStringList& lines, const SectionRange& range, const QString& key, QString* value) {
    QString name;
    for (qsizetype i = range.header + 1; i >= 1 && i < range.end; ++i) {
        if (KeyLine(lines[i], &name, value) && SameName(name, key))
            return i;
    }
    return -1;
}

bool FindValue(const QStringList& lines, const QString& section, const QString& key, QString* value) {
    const SectionRange range = FindSection(lines, section);
    return range.header >= 0 && FindKey(lines, range, key, value) >= 0;
}

// A name that would change the file's structure ("]", "=", a line break) cannot be stored.
bool ValidSection(const QString& section) {
    return !section.trimmed().isEmpty() && !section.contains(u']') && !section.contains(u'\n') &&
           !section.contains(u'\r');
}

bool ValidKey(const QString& key) {
    const QString trimmed = key.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'[') && !trimmed.startsWith(u';') &&
           !trimmed.startsWith(u'#') && !key.contains(u'=') && !key.contains(u'\n') && !key.contains(u'\r');
}

bool SetValue(QStringList& lines, const QString& section, const QString& key, QString value) {
    if (!ValidSection(section) || !ValidKey(key))
        return false;
    // A line break in a value would let the value write keys of its own.
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    const QString line = key.trimmed() + u'=' + value;
    const SectionRange range = FindSection(lines, section);
    if (range.header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section.trimmed() + u']');
        lines.append(line);
        return true;
    }
    const qsizetype at = FindKey(lines, range, key, nullptr);
    if (at >= 0)
        lines[at] = line;
    else
        lines.insert(range.end, line);
    return true;
}

void RemoveValue(QStringList& lines, const QString& section, const QString& key) {
    const SectionRange range = FindSection(lines, section);
    if (range.header < 0)
        return;
    const qsizetype at = FindKey(lines, range, key, nullptr);
    if (at >= 0)
        lines.removeAt(at);
}

bool SaveLines(const QString& path, const QStringList& lines, IniLineEnd lineEnd) {
    const char* end = lineEnd == IniLineEnd::CrLf ? "\r\n" : "\n";
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes.append(line.toUtf8());
        bytes.append(end);
    }
    return WriteFileAtomically(path, bytes);
}

// Whole decimal (or 0x hexadecimal) text; anything else is no number.
bool ParseInteger(const QString& text, int* value) {
    bool ok = false;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ||
        trimmed.startsWith(QStringLiteral("-0x"), Qt::CaseInsensitive)) {
        const bool negative = trimmed.startsWith(u'-');
        const QString digits = trimmed.mid(negative ? 3 : 2);
        // A second sign ("0x-5", "-0x-8000000000000000") is no number, and negating it could overflow.
        if (digits.startsWith(u'-') || digits.startsWith(u'+'))
            return false;
        const qlonglong hex = digits.toLongLong(&ok, 16);
        if (!ok || hex > std::numeric_limits<int>::max())
            return false;
        *value = static_cast<int>(negative ? -hex : hex);
        return true;
    }
    *value = trimmed.toInt(&ok, 10);
    return ok;
}

} // namespace

QString IniStore::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    QString value;
    return FindValue(LoadLines(path_), section, key, &value) ? value : defaultValue;
}

int IniStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    QString text;
    int value = 0;
    if (FindValue(LoadLines(path_), section, key, &text) && ParseInteger(text, &value))
        return value;
    return defaultValue;
}

bool IniStore::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniStore::HasKey(const QString& section, const QString& key) const {
    QString value;
    return FindValue(LoadLines(path_), section, key, &value);
}

bool IniStore::WriteString(const QString& section, const QString& key, const QString& value) {
    bool readable = false;
    QStringList lines = LoadLines(path_, &readable);
    return readable && SetValue(lines, section, key, value) && SaveLines(path_, lines, lineEnd_);
}

bool IniStore::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniStore::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniStore::DeleteKey(const QString& section, const QString& key) {
    bool readable = false;
    QStringList lines = LoadLines(path_, &readable);
    if (!readable)
        return false;
    const qsizetype before = lines.size();
    RemoveValue(lines, section, key);
    return lines.size() == before || SaveLines(path_, lines, lineEnd_);
}

IniSave IniStore::BeginSave() const {
    return IniSave(path_, lineEnd_);
}

IniSave::IniSave(const QString& path, IniLineEnd lineEnd)
    : path_(path), lineEnd_(lineEnd), lines_(LoadLines(path, &readable_)) {}

QString IniSave::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    QString value;
    return FindValue(lines_, section, key, &value) ? value : defaultValue;
}

bool IniSave::WriteString(const QString& section, const QString& key, const QString& value) {
    return SetValue(lines_, section, key, value);
}

bool IniSave::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniSave::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniSave::DeleteKey(const QString& section, const QString& key) {
    RemoveValue(lines_, section, key);
}

bool IniSave::Commit() {
    return readable_ && SaveLines(path_, lines_, lineEnd_);
}
