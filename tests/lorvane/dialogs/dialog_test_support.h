#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>

#include <memory>
#include <ostream>
#include <string>

#include "lorvane/builders.h"
#include "lorvane/dialogs/tag_dialog.h"

// Failures show texts, not code units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace lvtest {

// A dialog made for a test; its save warnings are collected instead of shown.
struct OpenDialog {
    std::unique_ptr<lorvane::TTagDialog> dialog;
    QStringList messages;
};
std::unique_ptr<OpenDialog> Open(lorvane::TagDialogKind kind, const std::string& path);

QLineEdit* Box(QWidget* dialog, const char* name);
QPlainTextEdit* Memo(QWidget* dialog, const char* name);
QComboBox* Combo(QWidget* dialog, const char* name);
QTabWidget* Pages(QWidget* dialog);
QStringList PageCaptions(QWidget* dialog);
// The text of the box a "File info" caption ("Sample rate:") labels; "<no row>" when none does.
QString InfoValue(QWidget* dialog, const QString& caption);
// The text of any control by object name: a box, a memo or the chosen entry of a list.
QString ControlText(QWidget* dialog, const char* name);
void SetControlText(QWidget* dialog, const char* name, const QString& text);

// What mutagen (an independent reader) prints for the file with the given script.
std::string Mutagen(const std::string& path, const std::string& script);

// Fixtures.
Bytes Mp3WithTags();
Bytes MonkeyFile(const Bytes& tags);
std::string MakeOgg(const TempDir& dir, const std::string& name, const std::string& metadata);
Bytes PngBytes(int width, int height);
Bytes JpegBytes(int width, int height);

} // namespace lvtest
