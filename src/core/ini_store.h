#pragma once

#include "base/ini_text.h"

#include <QString>

#include <utility>

class IniSave;

// Settings files end lines with CR LF; freedesktop files (mimeapps.list, desktop entries) with LF.
enum class IniLineEnd { CrLf, Lf };

// Settings file with the semantics of Windows private-profile files (vornel::base::IniText): every
// key read on its own with a default for a missing file or key. Booleans are written "1"/"0" and any
// non-zero integer reads as true. Every write replaces the whole file atomically and keeps the other
// sections, keys and comments. A file that is not UTF-8 is read in the legacy code page.
class IniStore {
public:
    explicit IniStore(QString path, IniLineEnd lineEnd = IniLineEnd::CrLf)
        : path_(std::move(path)), lineEnd_(lineEnd) {}

    const QString& Path() const { return path_; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    bool HasKey(const QString& section, const QString& key) const;

    // Each call rewrites the file; false when it cannot be written (the file then stays as it was)
    // or when the section or key name holds "]", "=" or a line break. Line breaks in a value become blanks.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool DeleteKey(const QString& section, const QString& key);

    // Starts a save of many keys that reaches the file once, at IniSave::Commit.
    IniSave BeginSave() const;

private:
    QString path_;
    IniLineEnd lineEnd_;
};

// A batch of writes applied to the file as it was when the save began.
class IniSave {
public:
    explicit IniSave(const QString& path, IniLineEnd lineEnd = IniLineEnd::CrLf);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

    // False (nothing changed) for a section or key name that cannot be stored.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    void DeleteKey(const QString& section, const QString& key);

    // Replaces the file with the changed text. False when it cannot be written, or could not be read
    // when the save began: the whole save is then abandoned and the file stays as it was.
    bool Commit();

private:
    QString path_;
    IniLineEnd lineEnd_;
    bool readable_ = true;
    vornel::base::IniText text_;
};
