#pragma once

#include <cstdint>
#include <string>

#include "lorvane/ogg/vorbis_comment.h"
#include "lorvane/pictures/picture_info.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// The stream information, Vorbis comment and pictures of a FLAC file. Its tags are the
// VORBIS_COMMENT block: edits go there, never into ID3 tags (which FLAC does not allow).
class TFLACfile {
public:
    void Reset();
    // False only when the file cannot be read; a file that is not FLAC reads as not valid.
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);
    bool SaveTag(const std::string& path) const;

    std::uint8_t Channels() const { return channels_; }
    std::uint32_t SampleRate() const { return sampleRate_; }
    std::uint8_t BitsPerSample() const { return bitsPerSample_; }
    std::uint64_t FileLength() const { return fileLength_; }
    std::uint64_t Samples() const { return samples_; }
    std::uint64_t ID3v2Size() const { return id3v2Size_; }
    bool HasComment() const { return hasComment_; }
    const VorbisComment& Comment() const { return comment_; }
    const TPictureInfoArray& Pictures() const { return pictures_; }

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

    bool Valid() const;
    double Duration() const;
    double Ratio() const;

private:
    std::uint8_t channels_ = 0;
    std::uint32_t sampleRate_ = 0;
    std::uint8_t bitsPerSample_ = 0;
    std::uint64_t fileLength_ = 0;
    std::uint64_t samples_ = 0;
    std::uint64_t id3v2Size_ = 0;
    bool hasComment_ = false;
    VorbisComment comment_;
    VorbisFields f_;
    TPictureInfoArray pictures_;
};

} // namespace lorvane
