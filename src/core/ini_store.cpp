/*
 * Reads and writes settings files through IniText: LoadText decodes the whole file, FindValue
 * looks a key up, and SaveText replaces the file atomically with the chosen line ending. IniStore
 * loads the file afresh on every call and saves right after each change. IniSave loads once when
 * it is built, changes only its own copy, and saves at Commit. Neither saves over a file that the
 * load could not read.
 */
#include "ini_store.h"

#include "atomic_file.h"
#include "text_codec.h"

#include "base/ini_file.h"

#include <QFile>

#include <optional>

namespace {

using vornel::base::IniText;

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// The file's lines; a missing file has none. readable (when given) turns false for a file that
// exists but cannot be read whole, which a write must then not replace with a few keys. A file
// made on Windows in the legacy code page is decoded first, so its names and values read as text.
IniText LoadText(const QString& path, bool* readable = nullptr) {
    if (readable)
        *readable = true;
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(vornel::base::kMaxIniFileBytes)) {
        if (readable)
            *readable = false;
        return {};
    }
    QByteArray bytes = file.readAll();
    // A UTF-8 byte order mark is dropped so that it does not stick to the first line's name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return IniText(Utf8(DecodeLegacyText(bytes)));
}

std::optional<QString> FindValue(const IniText& text, const QString& section, const QString& key) {
    const auto value = text.Value(Utf8(section), Utf8(key));
    if (!value)
        return std::nullopt;
    return QString::fromStdString(*value);
}

bool SaveText(const QString& path, const IniText& text, IniLineEnd lineEnd) {
    const std::string bytes = text.Text(lineEnd == IniLineEnd::CrLf ? "\r\n" : "\n");
    return WriteFileAtomically(path, QByteArray::fromStdString(bytes));
}

} // namespace

QString IniStore::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    // There is no cache: each read loads and parses the whole file again, so it sees changes made
    // since the last call.
    return FindValue(LoadText(path_), section, key).value_or(defaultValue);
}

int IniStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const auto value = LoadText(path_).Value(Utf8(section), Utf8(key));
    // A value that does not parse as an integer, such as "abc", answers the default just as a
    // missing key does.
    return value ? vornel::base::IniInteger(*value).value_or(defaultValue) : defaultValue;
}

bool IniStore::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // The default passes through as 1 or 0, and a stored "2" or "-1" reads as true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniStore::HasKey(const QString& section, const QString& key) const {
    return FindValue(LoadText(path_), section, key).has_value();
}

bool IniStore::WriteString(const QString& section, const QString& key, const QString& value) {
    bool readable = false;
    IniText text = LoadText(path_, &readable);
    // The short-circuit order matters: nothing is set for an unreadable file, and a name that Set
    // rejects stops the save, so the file stays untouched.
    return readable && text.Set(Utf8(section), Utf8(key), Utf8(value)) && SaveText(path_, text, lineEnd_);
}

bool IniStore::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniStore::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniStore::DeleteKey(const QString& section, const QString& key) {
    bool readable = false;
    IniText text = LoadText(path_, &readable);
    if (!readable)
        return false;
    // When Remove returns false, the file is not rewritten and the call still answers true.
    return !text.Remove(Utf8(section), Utf8(key)) || SaveText(path_, text, lineEnd_);
}

IniSave IniStore::BeginSave() const {
    return IniSave(path_, lineEnd_);
}

IniSave::IniSave(const QString& path, IniLineEnd lineEnd)
    : path_(path), lineEnd_(lineEnd), text_(LoadText(path, &readable_)) {}

QString IniSave::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    return FindValue(text_, section, key).value_or(defaultValue);
}

bool IniSave::WriteString(const QString& section, const QString& key, const QString& value) {
    return text_.Set(Utf8(section), Utf8(key), Utf8(value));
}

bool IniSave::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniSave::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniSave::DeleteKey(const QString& section, const QString& key) {
    text_.Remove(Utf8(section), Utf8(key));
}

bool IniSave::Commit() {
    return readable_ && SaveText(path_, text_, lineEnd_);
}
