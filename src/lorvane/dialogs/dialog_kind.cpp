#include "lorvane/dialogs/dialog_kind.h"

#include <array>

namespace lorvane {
namespace {

using P = TagPageKind;

// The FLAC dialog's tag page is the file's Vorbis comment: ID3 tags have no place in a FLAC file.
const std::array<TagDialogLayout, 7> kLayouts = {{
    {TagDialogKind::Mpeg,
     "TMPEG_Info",
     "MPEG tag ",
     {P::Id3v1, P::Id3v2, P::Cover, P::FileInfo},
     372,
     353,
     true},
    {TagDialogKind::Flac, "TFLAC_Info", "FLAC tag ", {P::Vorbis, P::Cover, P::FileInfo}, 372, 353, true},
    {TagDialogKind::Ape,
     "TAPE_Info",
     "APE tag ",
     {P::Ape, P::Id3v1, P::Id3v2, P::Cover, P::FileInfo},
     372,
     358,
     true},
    {TagDialogKind::Ogg, "TOGG_Info", "OGG tag", {P::Vorbis, P::FileInfo}, 372, 353, true},
    {TagDialogKind::Wma, "TWMA_Info", "WMA tag", {P::Wma, P::FileInfo}, 372, 353, false},
    {TagDialogKind::Wav, "TWAV_Info", "WAV tag", {P::FileInfo}, 372, 353, false},
    {TagDialogKind::Cda, "TCDA_Info", "CDA tag", {P::FileInfo}, 372, 353, false},
}};

} // namespace

const TagDialogLayout& LayoutOf(TagDialogKind kind) {
    return kLayouts.at(static_cast<std::size_t>(kind));
}

} // namespace lorvane
