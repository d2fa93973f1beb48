/*
 * Builds a copy of a TagFields value with every text trimmed and a track number above maxTrack
 * stored as 0.
 */
#include "lorvane/toolkit/tag_fields.h"

#include "lorvane/toolkit/text.h"

namespace lorvane {

TagFields TrimmedFields(const TagFields& fields, std::uint32_t maxTrack) {
    // Example: track 300 with maxTrack 255 becomes 0, and track 255 stays.
    return {.title = Trim(fields.title),
            .artist = Trim(fields.artist),
            .album = Trim(fields.album),
            .year = Trim(fields.year),
            .genre = Trim(fields.genre),
            .comment = Trim(fields.comment),
            .track = fields.track <= maxTrack ? fields.track : 0};
}

} // namespace lorvane
