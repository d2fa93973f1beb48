/*
 * Keeps the offered file types with one mark per type, read back from the desktop after every
 * change so a mark never shows a requested state the desktop files do not hold.
 */
#include "ui/options/file_type_choices.h"

#include "ui/options/desktop_icons.h"

FileTypeChoices::FileTypeChoices(QList<FileTypeRegistration> types)
    : types_(std::move(types)), marks_(types_.size(), false) {}

void FileTypeChoices::ReadMarks() {
    for (qsizetype i = 0; i < types_.size(); ++i)
        marks_[i] = IsFileTypeRegistered(types_[i].ext, types_[i].typeName);
}

bool FileTypeChoices::Register(const QList<FileTypeRegistration>& types) {
    // The icons go first: the entry and the mime types name them.
    const bool icons = InstallDesktopIcons();
    // RegisterFileTypes runs even when the icons failed; either failure makes the result false.
    return RegisterFileTypes(types) && icons;
}

bool FileTypeChoices::SetMark(int index, bool on) {
    if (index < 0 || index >= Count())
        return false;
    const QList<FileTypeRegistration> one{types_[index]};
    const bool ok = on ? Register(one) : UnregisterFileTypes(one);
    marks_[index] = IsFileTypeRegistered(types_[index].ext, types_[index].typeName);
    // True only when the write succeeded and the re-read mark matches the request.
    return ok && marks_[index] == on;
}

bool FileTypeChoices::SetAll(bool on) {
    const bool ok = on ? Register(types_) : UnregisterFileTypes(types_);
    ReadMarks();
    return ok && (on ? AllMarked() : !marks_.contains(true));
}
