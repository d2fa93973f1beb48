/*
 * Builds the per-format AudioFile objects, each wrapping one format reader through FormatFile<R>
 * and overriding only what that format has: tag accessors, a display-name rule and a picture list.
 * OpenAudioFile asks DetectFileFormat for the format of a path, has MakeAudioFile construct the
 * matching class and reads the file into it. Display names come from an existing APE tag for
 * Monkey's Audio, from the ID3 tags for MPEG, from the reader's artist and title for the other
 * tagged formats, and never for WAV. Picture lists start with the file's ID3v2 APIC frames, and
 * id3Count marks where those end.
 */
#include "lorvane/file/audio_file.h"

#include "lorvane/ape/monkey.h"
#include "lorvane/asf/wma_file.h"
#include "lorvane/cda/cda_track.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/mpeg/mpeg_audio.h"
#include "lorvane/naming/track_name.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/pictures/apic.h"
#include "lorvane/riff/wav_file.h"

namespace lorvane {
namespace {

// The ID3v2 pictures (APIC frames) of a file, as the first part of its picture list.
AudioFile::Pictures Id3Pictures(const std::string& path) {
    // ok records whether the APIC read succeeded; when it fails the list stays empty and id3Count
    // is 0.
    AudioFile::Pictures out;
    TAPIC apic;
    out.ok = apic.ReadFromFile(path);
    for (std::size_t i = 0; out.ok && i < apic.Pictures().Count(); ++i)
        out.list.push_back(apic.Pictures().Item(i));
    // id3Count keeps the boundary of the ID3v2 part, so a format that appends its own pictures
    // (MonkeyFile) leaves entries from index id3Count onward to those.
    out.id3Count = out.list.size();
    return out;
}

// A format named by its own artist and title (the field rule).
template <class R> class FieldNamedFile : public FormatFile<R> {
public:
    explicit FieldNamedFile(FileFormat format) : FormatFile<R>(format) {}
    std::optional<std::string> DisplayName(const std::string& path) const override {
        // No name is built from a reader whose read failed.
        if (!this->readOk_)
            return std::nullopt;
        const TagFields& fields = this->reader_.Fields();
        return FieldRuleName(fields.artist, fields.title, path);
    }
};

class MpegFile final : public FormatFile<TMPEGaudio> {
public:
    MpegFile() : FormatFile(FileFormat::Mpeg) {}
    TID3v1* Id3v1() override { return &reader_.ID3v1(); }
    TID3v2* Id3v2() override { return &reader_.ID3v2(); }
    std::optional<std::string> DisplayName(const std::string& path) const override {
        if (!readOk_)
            return std::nullopt;
        // BuildTrackName combines ID3v1, ID3v2 and the path into the name.
        return BuildTrackName(reader_.ID3v1(), reader_.ID3v2(), path);
    }
    Pictures ReadPictures(const std::string& path) const override { return Id3Pictures(path); }
};

class MonkeyFile final : public FormatFile<TMonkey> {
public:
    MonkeyFile() : FormatFile(FileFormat::Ape) {}
    TID3v1* Id3v1() override { return &reader_.ID3v1(); }
    TID3v2* Id3v2() override { return &reader_.ID3v2(); }
    TAPEtag* Ape() override { return &reader_.APEtag(); }
    std::optional<std::string> DisplayName(const std::string& path) const override {
        if (!readOk_)
            return std::nullopt;
        const TAPEtag& ape = reader_.APEtag();
        // An existing APE tag takes precedence; only without one does the name fall back to the
        // ID3 rule that MpegFile uses.
        if (ape.Exists())
            return FieldRuleName(ape.Fields().artist, ape.Fields().title, path);
        return BuildTrackName(reader_.ID3v1(), reader_.ID3v2(), path);
    }
    // The APE tag's cover items follow the ID3v2 pictures.
    Pictures ReadPictures(const std::string& path) const override {
        // id3Count stays at the ID3v2 count, so the APE cover items are the entries at and after
        // that index.
        Pictures out = Id3Pictures(path);
        for (TPictureInfo& picture : reader_.APEtag().Pictures())
            out.list.push_back(std::move(picture));
        return out;
    }
};

// FLAC and Ogg keep their tags in a Vorbis comment.
template <class R> class VorbisCommentFile : public FieldNamedFile<R> {
public:
    explicit VorbisCommentFile(FileFormat format) : FieldNamedFile<R>(format) {}
    // The reader itself serves as the Vorbis comment tag, and SaveVorbisComment writes through
    // that same reader.
    VorbisCommentTag* Vorbis() override { return &this->reader_; }
    bool SaveVorbisComment(const std::string& path) const override { return this->reader_.SaveTag(path); }
};

class FlacFile final : public VorbisCommentFile<TFLACfile> {
public:
    FlacFile() : VorbisCommentFile(FileFormat::Flac) {}
    Pictures ReadPictures(const std::string&) const override {
        Pictures out;
        // Pictures come from the already-read reader, not from the path; after a failed read ok is
        // false and the list is empty.
        out.ok = readOk_;
        for (std::size_t i = 0; out.ok && i < reader_.Pictures().Count(); ++i)
            out.list.push_back(reader_.Pictures().Item(i));
        return out;
    }
};

class OggFile final : public VorbisCommentFile<TOggVorbis> {
public:
    OggFile() : VorbisCommentFile(FileFormat::Ogg) {}
};

class WmaFile final : public FieldNamedFile<TWMAfile> {
public:
    WmaFile() : FieldNamedFile(FileFormat::Wma) {}
};

// A WAV file has figures but no tags the list names it by.
class WavFile final : public FormatFile<TWAVfile> {
public:
    WavFile() : FormatFile(FileFormat::Wav) {}
    // WAV is the one format here that never yields a display name.
    std::optional<std::string> DisplayName(const std::string&) const override { return std::nullopt; }
};

class CdaFile final : public FieldNamedFile<TCDAtrack> {
public:
    CdaFile() : FieldNamedFile(FileFormat::Cda) {}
};

} // namespace

// Every enumerator has a case; the trailing nullptr is reached only for a value outside the
// enumeration.
std::unique_ptr<AudioFile> MakeAudioFile(FileFormat format) {
    switch (format) {
    case FileFormat::Mpeg:
        return std::make_unique<MpegFile>();
    case FileFormat::Flac:
        return std::make_unique<FlacFile>();
    case FileFormat::Ape:
        return std::make_unique<MonkeyFile>();
    case FileFormat::Ogg:
        return std::make_unique<OggFile>();
    case FileFormat::Wma:
        return std::make_unique<WmaFile>();
    case FileFormat::Wav:
        return std::make_unique<WavFile>();
    case FileFormat::Cda:
        return std::make_unique<CdaFile>();
    }
    return nullptr;
}

std::unique_ptr<AudioFile> OpenAudioFile(const std::string& path) {
    // nullptr for a path DetectFileFormat rejects, such as one with another kind of extension.
    const std::optional<FileFormat> format = DetectFileFormat(path);
    if (!format)
        return nullptr;
    std::unique_ptr<AudioFile> file = MakeAudioFile(*format);
    // The outcome of the read is not returned here; the DisplayName overrides check readOk_ before
    // using the reader.
    file->ReadFromFile(path);
    return file;
}

} // namespace lorvane
