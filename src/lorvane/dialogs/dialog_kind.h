#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lorvane {

enum class TagDialogKind { Mpeg, Flac, Ape, Ogg, Wma, Wav, Cda };

enum class TagPageKind { Id3v1, Id3v2, Ape, Vorbis, Wma, Cover, FileInfo };

// How one of the seven tag dialogs looks: everything that differs between them is here.
struct TagDialogSpec {
    TagDialogKind kind;
    const char* className; // the dialog's object name
    const char* caption;
    std::vector<TagPageKind> pages; // in tab order; the first is shown first
    int clientWidth;
    int clientHeight;
    bool saves; // has "Сохранить"
};

const TagDialogSpec& SpecOf(TagDialogKind kind);
// The dialog for a lower-cased extension with its dot (".mp3"), nullopt when there is none.
std::optional<TagDialogKind> DialogKindForExtension(const std::string& lowerExtension);

} // namespace lorvane
