#include "lorvane/naming/tag_list_name.h"

#include "lorvane/ape/monkey.h"
#include "lorvane/asf/wma_file.h"
#include "lorvane/cda/cda_track.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/mpeg/mpeg_audio.h"
#include "lorvane/naming/track_name.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/riff/wav_file.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

struct SharedReaders {
    TCDAtrack cda;
    TMonkey monkey;
    TFLACfile flac;
    TMPEGaudio mpeg;
    TOggVorbis ogg;
    TWMAfile wma;
    TWAVfile wav; // made with the others; no name is read through it
};

TagNamer::TagNamer() : readers_(std::make_unique<SharedReaders>()) {}
TagNamer::~TagNamer() = default;

std::optional<std::string> TagNamer::NameOf(const std::string& path) {
    if (path.find("://") != std::string::npos || !FileExists(path))
        return std::nullopt;
    const std::string ext = ExtractLowerExtension(path);
    SharedReaders& r = *readers_;
    if (ext == ".mp3" || ext == ".mp2" || ext == ".mp1") {
        if (!r.mpeg.ReadFromFile(path))
            return std::nullopt;
        return BuildTrackName(r.mpeg.ID3v1(), r.mpeg.ID3v2(), path);
    }
    if (ext == ".ape") {
        if (!r.monkey.ReadFromFile(path))
            return std::nullopt;
        if (r.monkey.APEtag().Exists())
            return FieldRuleName(r.monkey.APEtag().Artist(), r.monkey.APEtag().Title(), path);
        return BuildTrackName(r.monkey.ID3v1(), r.monkey.ID3v2(), path);
    }
    if (ext == ".flac") {
        // A FLAC file's tags are its Vorbis comment: named by the field rule like Ogg.
        if (!r.flac.ReadFromFile(path))
            return std::nullopt;
        return FieldRuleName(r.flac.Artist(), r.flac.Title(), path);
    }
    if (ext == ".ogg") {
        if (!r.ogg.ReadFromFile(path))
            return std::nullopt;
        return FieldRuleName(r.ogg.Artist(), r.ogg.Title(), path);
    }
    if (ext == ".wma") {
        if (!r.wma.ReadFromFile(path))
            return std::nullopt;
        return FieldRuleName(r.wma.Artist(), r.wma.Title(), path);
    }
    if (ext == ".cda") {
        if (!r.cda.ReadFromFile(path))
            return std::nullopt;
        return FieldRuleName(r.cda.Artist(), r.cda.Title(), path);
    }
    return std::nullopt;
}

} // namespace lorvane
