/*
 * Names a file only when it is local and present: OpenAudioFile opens it as its format, and that
 * file gives the display name.
 */
#include "lorvane/naming/tag_list_name.h"

#include "lorvane/file/audio_file.h"
#include "lorvane/naming/track_name.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

std::optional<std::string> TagNamer::NameOf(const std::string& path) {
    if (IsLink(path) || !FileExists(path))
        return std::nullopt;
    const std::unique_ptr<AudioFile> file = OpenAudioFile(path);
    return file ? file->DisplayName(path) : std::nullopt;
}

} // namespace lorvane
