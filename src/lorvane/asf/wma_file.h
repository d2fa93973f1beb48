#pragma once

#include <cstdint>
#include <string>

#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// Stream figures and the content descriptions of an ASF (WMA) file. Read-only.
class TWMAfile {
public:
    void Reset();
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);

    bool Valid() const { return valid_; }
    std::uint64_t FileSize() const { return fileSize_; }
    std::uint8_t Channels() const { return channels_; }
    std::uint32_t SampleRate() const { return sampleRate_; }
    double Duration() const { return duration_; }
    std::uint32_t BitRate() const { return bitRate_; }
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    std::uint32_t Track() const { return track_; }
    const std::string& Year() const { return year_; }
    const std::string& Genre() const { return genre_; }
    const std::string& Comment() const { return comment_; }
    std::string ChannelText() const;

private:
    bool valid_ = false;
    std::uint64_t fileSize_ = 0;
    std::uint8_t channels_ = 0;
    std::uint32_t sampleRate_ = 0;
    double duration_ = 0;
    std::uint32_t bitRate_ = 0;
    std::string title_, artist_, album_, year_, genre_, comment_;
    std::uint32_t track_ = 0;
};

} // namespace lorvane
