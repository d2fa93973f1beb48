#pragma once

#include <cstdint>
#include <string>

#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// The 128-byte ID3v1/ID3v1.1 tag at the end of a file.
class TID3v1 {
public:
    void Reset();
    // True when the last 128 bytes could be read, whether or not they hold a tag.
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);
    bool RemoveFromFile(const std::string& path);
    bool SaveToFile(const std::string& path);

    bool Exists() const { return exists_; }
    // No field set: what a tag the file lacks holds after an untouched edit.
    bool IsEmpty() const {
        return title_.empty() && artist_.empty() && album_.empty() && year_.empty() && comment_.empty() &&
               track_ == 0 && genreId_ == 255;
    }
    std::uint8_t Version() const { return version_; }
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    const std::string& Year() const { return year_; }
    const std::string& Comment() const { return comment_; }
    std::uint8_t Track() const { return track_; }
    std::uint8_t GenreID() const { return genreId_; }

    void SetTitle(const std::string& v);
    void SetArtist(const std::string& v);
    void SetAlbum(const std::string& v);
    void SetYear(const std::string& v);
    void SetComment(const std::string& v);
    void SetTrack(std::uint8_t v) { track_ = v; }
    void SetGenreID(std::uint8_t v) { genreId_ = v; }

private:
    bool exists_ = false;
    std::uint8_t version_ = 1;
    std::string title_, artist_, album_, year_, comment_;
    std::uint8_t track_ = 0;
    std::uint8_t genreId_ = 255;
};

} // namespace lorvane
