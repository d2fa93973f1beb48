#pragma once

#include <cstdint>
#include <string>

namespace lorvane {

// The fields every tag kind holds, in one shape, so that naming, reports and the tag pages treat
// the kinds alike. A kind that lacks a field leaves it empty; year is the date of a Vorbis comment.
struct TagFields {
    std::string title, artist, album, year, genre, comment;
    std::uint32_t track = 0;

    bool operator==(const TagFields&) const = default;
};

// The fields with every text trimmed, and a track above maxTrack (more than the kind stores) as none.
TagFields TrimmedFields(const TagFields& fields, std::uint32_t maxTrack);

// Changes some fields of a tag and leaves the others as they are: change gets the tag's fields,
// and the tag takes them back through its own SetFields (which cuts or trims as the kind keeps them).
template <class Tag, class Change> void EditTagFields(Tag& tag, Change change) {
    TagFields fields = tag.Fields();
    change(fields);
    tag.SetFields(fields);
}

} // namespace lorvane
