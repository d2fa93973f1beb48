#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lorvane/ogg/vorbis_comment_tag.h"
#include "lorvane/pictures/picture_info.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// The stream information, Vorbis comment and pictures of a FLAC file. Its tags are the
// VORBIS_COMMENT block: edits go there, never into ID3 tags (which FLAC does not allow).
class TFLACfile : public VorbisCommentTag {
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
    const TPictureInfoArray& Pictures() const { return pictures_; }
    // The next saves replace every PICTURE block with these, in this order.
    void ReplacePictures(std::vector<TPictureInfo> pictures) { newPictures_ = std::move(pictures); }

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
    TPictureInfoArray pictures_;
    std::optional<std::vector<TPictureInfo>> newPictures_;
};

} // namespace lorvane
