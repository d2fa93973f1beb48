#pragma once

#include <vector>

#include "lorvane/file/file_format.h"

namespace lorvane {

// One tag dialog per file format.
using TagDialogKind = FileFormat;

enum class TagPageKind { Id3v1, Id3v2, Ape, Vorbis, Wma, Cover, FileInfo };

// How one of the seven tag dialogs looks: everything that differs between them is here.
struct TagDialogLayout {
    TagDialogKind kind;
    const char* className; // the dialog's object name
    const char* caption;
    std::vector<TagPageKind> pages; // in tab order; the first is shown first
    int clientWidth;
    int clientHeight;
    bool saves; // has "Сохранить"
};

const TagDialogLayout& LayoutOf(TagDialogKind kind);

} // namespace lorvane
