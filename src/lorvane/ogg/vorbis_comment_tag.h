#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lorvane/ogg/vorbis_comment.h"
#include "lorvane/toolkit/byte_view.h"

namespace lorvane {

// The tag of a file whose tags are one Vorbis comment block (Ogg Vorbis, FLAC): the block as read
// and the fields the player shows and edits. The file class finds the block and writes the edited
// fields back when it saves.
class VorbisCommentTag {
public:
    bool HasComment() const { return hasComment_; }
    const VorbisComment& Comment() const { return comment_; }

    // The year is the DATE field.
    const TagFields& Fields() const { return f_; }
    // A track above 65535 does not fit and is taken as none. Texts are trimmed when written.
    void SetFields(const TagFields& fields) {
        f_ = fields;
        if (f_.track > 65535)
            f_.track = 0;
    }
    // A field outside the edited ones (ReplayGain values, say) that the next saves set to value,
    // or remove when value is empty.
    void SetExtraField(const std::string& name, const std::string& value) {
        extra_.emplace_back(name, value);
    }

protected:
    // Takes the file's comment block (without any packet header in front of it).
    void TakeComment(ByteView block) {
        hasComment_ = true;
        comment_.Parse(block);
        f_ = ReadVorbisFields(comment_);
    }
    // Writes the edited fields and the extra ones into comment.
    void ApplyEdits(VorbisComment& comment) const {
        ApplyVorbisFields(comment, f_);
        for (const auto& [name, value] : extra_)
            comment.Set(name, value);
    }

private:
    bool hasComment_ = false;
    VorbisComment comment_;
    TagFields f_;
    std::vector<std::pair<std::string, std::string>> extra_;
};

} // namespace lorvane
