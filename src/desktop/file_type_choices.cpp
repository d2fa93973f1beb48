/*
 * Groups the player's file types into rows by mime type and keeps a mark per row that mirrors
 * whether the desktop's defaults name this program. Marks are always read from the files, never
 * assumed: after SetMark or SetAll the affected rows are read again. The result is true only when
 * the write succeeded and the marks came out as requested.
 */
#include "desktop/file_type_choices.h"

#include "desktop/file_types.h"

#include <algorithm>

FileTypeChoices::FileTypeChoices(QList<FileTypeRegistration> types) {
    for (FileTypeRegistration& type : types) {
        const QString mimeType = MimeTypeForExtension(type.ext, type.typeName);
        // Rows keep the order in which their mime type first appears, so extensions sharing
        // audio/midi join the row opened by the first of them.
        auto row = std::find_if(rows_.begin(), rows_.end(),
                                [&mimeType](const Row& r) { return r.mimeType == mimeType; });
        if (row == rows_.end())
            rows_.append({mimeType, {std::move(type)}, false});
        else
            row->types.append(std::move(type));
    }
}

QStringList FileTypeChoices::Exts(int index) const {
    QStringList exts;
    // value() returns an empty row for an index out of range, so the result there is an empty
    // list.
    for (const FileTypeRegistration& type : rows_.value(index).types)
        exts.append(type.ext);
    return exts;
}

QString FileTypeChoices::Ext(int index) const {
    return Exts(index).join(QStringLiteral(", "));
}

bool FileTypeChoices::AllMarked() const {
    return std::all_of(rows_.cbegin(), rows_.cend(), [](const Row& row) { return row.marked; });
}

bool FileTypeChoices::IsRegistered(const Row& row) const {
    // The row's types share the default; every one is asked all the same, so a mark never claims
    // a type the files do not give us.
    return std::all_of(row.types.cbegin(), row.types.cend(), [](const FileTypeRegistration& type) {
        return IsFileTypeRegistered(type.ext, type.typeName);
    });
}

void FileTypeChoices::ReadMarks() {
    for (Row& row : rows_)
        row.marked = IsRegistered(row);
}

bool FileTypeChoices::Register(const QList<FileTypeRegistration>& types) {
    return RegisterPlayerFileTypes(types);
}

bool FileTypeChoices::SetMark(int index, bool on) {
    if (index < 0 || index >= Count())
        return false;
    Row& row = rows_[index];
    const bool ok = on ? Register(row.types) : UnregisterFileTypes(row.types);
    // The mark is read again even after a failed write, so it shows what the files hold.
    row.marked = IsRegistered(row);
    return ok && row.marked == on;
}

bool FileTypeChoices::SetAll(bool on) {
    QList<FileTypeRegistration> all;
    for (const Row& row : rows_)
        all.append(row.types);
    // All rows go in one batch, so each database is refreshed once.
    const bool ok = on ? Register(all) : UnregisterFileTypes(all);
    ReadMarks();
    const bool anyMarked =
        std::any_of(rows_.cbegin(), rows_.cend(), [](const Row& row) { return row.marked; });
    return ok && (on ? AllMarked() : !anyMarked);
}
