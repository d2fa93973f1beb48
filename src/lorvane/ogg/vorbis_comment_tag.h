#pragma once

#include <cstdint>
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

    const std::string& Title() const { return f_.title; }
    const std::string& Artist() const { return f_.artist; }
    const std::string& Album() const { return f_.album; }
    std::uint16_t Track() const { return f_.track; }
    const std::string& Date() const { return f_.date; }
    const std::string& Genre() const { return f_.genre; }
    const std::string& CommentText() const { return f_.comment; }
    void SetTitle(const std::string& v) { f_.title = v; }
    void SetArtist(const std::string& v) { f_.artist = v; }
    void SetAlbum(const std::string& v) { f_.album = v; }
    void SetTrack(std::uint16_t v) { f_.track = v; }
    void SetDate(const std::string& v) { f_.date = v; }
    void SetGenre(const std::string& v) { f_.genre = v; }
    void SetComment(const std::string& v) { f_.comment = v; }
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
    VorbisFields f_;
    std::vector<std::pair<std::string, std::string>> extra_;
};

} // namespace lorvane
