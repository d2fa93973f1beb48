#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lorvane/file/file_format.h"
#include "lorvane/pictures/picture_info.h"

namespace lorvane {

class TID3v1;
class TID3v2;
class TAPEtag;
class VorbisCommentTag;
template <class R> class FormatFile;

// A file read as its format: its tags, attached pictures, stream figures and display name behind
// one interface, whatever the format. Made by OpenAudioFile.
class AudioFile {
public:
    virtual ~AudioFile() = default;
    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;

    FileFormat Format() const { return format_; }
    // Reads the file afresh; false when it could not be read at all.
    virtual bool ReadFromFile(const std::string& path) = 0;
    bool ReadOk() const { return readOk_; }
    virtual bool Valid() const = 0;
    virtual double Duration() const = 0;

    // The tags of the kinds the format holds, null for the others.
    virtual TID3v1* Id3v1() { return nullptr; }
    virtual TID3v2* Id3v2() { return nullptr; }
    virtual TAPEtag* Ape() { return nullptr; }
    virtual VorbisCommentTag* Vorbis() { return nullptr; }
    // Writes the Vorbis comment of a FLAC or Ogg file; false for the others.
    virtual bool SaveVorbisComment(const std::string&) const { return false; }

    // The name the player's list shows, by the format's rule; nullopt where the format has no
    // rule or the read failed.
    virtual std::optional<std::string> DisplayName(const std::string& path) const = 0;

    // The attached pictures, in the order a save keeps them: those of an ID3v2 tag first (id3Count
    // of them), then those of the format's own tag. ok is false when the format holds none or the
    // read failed.
    struct Pictures {
        std::vector<TPictureInfo> list;
        std::size_t id3Count = 0;
        bool ok = false;
    };
    virtual Pictures ReadPictures(const std::string&) const { return {}; }

    // The format's own reader (TMPEGaudio, TFLACfile, ...) for its figures; null for another type.
    template <class R> const R* As() const {
        const auto* file = dynamic_cast<const FormatFile<R>*>(this);
        return file ? &file->Reader() : nullptr;
    }
    template <class R> R* As() {
        auto* file = dynamic_cast<FormatFile<R>*>(this);
        return file ? &file->Reader() : nullptr;
    }

protected:
    explicit AudioFile(FileFormat format) : format_(format) {}
    bool readOk_ = false;

private:
    FileFormat format_;
};

// The common part of every format's file: it owns the format's reader.
template <class R> class FormatFile : public AudioFile {
public:
    R& Reader() { return reader_; }
    const R& Reader() const { return reader_; }
    bool ReadFromFile(const std::string& path) override { return readOk_ = reader_.ReadFromFile(path); }
    bool Valid() const override { return reader_.Valid(); }
    double Duration() const override { return reader_.Duration(); }

protected:
    explicit FormatFile(FileFormat format) : AudioFile(format) {}
    R reader_;
};

// An unread file of the format.
std::unique_ptr<AudioFile> MakeAudioFile(FileFormat format);
// The file read as the format DetectFileFormat finds; null when there is none (the read itself
// may still have failed: see ReadOk).
std::unique_ptr<AudioFile> OpenAudioFile(const std::string& path);

} // namespace lorvane
