#include "lorvane/file/replay_gain.h"

#include <array>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/file/file_format.h"
#include "lorvane/file/replay_gain_text.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/id3/id3v2_frames.h"
#include "lorvane/ogg/ogg_opus.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

constexpr const char* kTrackGain = "REPLAYGAIN_TRACK_GAIN";
constexpr const char* kTrackPeak = "REPLAYGAIN_TRACK_PEAK";
constexpr const char* kAlbumGain = "REPLAYGAIN_ALBUM_GAIN";
constexpr const char* kAlbumPeak = "REPLAYGAIN_ALBUM_PEAK";

// Fills what values lacks from more.
void Complete(ReplayGainValues& values, const ReplayGainValues& more) {
    if (!values.trackGainDb)
        values.trackGainDb = more.trackGainDb;
    if (!values.trackPeak)
        values.trackPeak = more.trackPeak;
    if (!values.albumGainDb)
        values.albumGainDb = more.albumGainDb;
    if (!values.albumPeak)
        values.albumPeak = more.albumPeak;
}

// The four values from a lookup of text fields by their (upper-case) names.
template <class Lookup> ReplayGainValues FromNamedFields(Lookup&& text) {
    ReplayGainValues v;
    v.trackGainDb = ParseGainText(text(kTrackGain));
    v.trackPeak = ParsePeakText(text(kTrackPeak));
    v.albumGainDb = ParseGainText(text(kAlbumGain));
    v.albumPeak = ParsePeakText(text(kAlbumPeak));
    return v;
}

ReplayGainValues FromVorbisComment(const VorbisComment& comment) {
    return FromNamedFields([&comment](const char* name) { return comment.Get(name); });
}

// Opus keeps its gains as R128 values (RFC 7845 section 5.2.1); ReplayGain fields, which that
// section advises against, only fill in what those lack.
ReplayGainValues FromOpusTags(const VorbisComment& comment) {
    ReplayGainValues v;
    v.trackGainDb = ParseR128GainText(comment.Get("R128_TRACK_GAIN"));
    v.albumGainDb = ParseR128GainText(comment.Get("R128_ALBUM_GAIN"));
    Complete(v, FromVorbisComment(comment));
    return v;
}

ReplayGainValues FromApe(const ByteSource& source) {
    TAPEtag ape;
    if (!ape.Read(source) || !ape.Exists())
        return {};
    return FromNamedFields([&ape](const char* name) {
        for (const TAPEtag::Item& item : ape.Items()) {
            // Only text items (APEv2 item flags, bits 1-2 zero) hold a value to read.
            if ((item.flags & 0x6) == 0 && ToUpperAscii(Trim(item.key)) == name)
                return Trim(std::string(item.value.begin(), item.value.end()));
        }
        return std::string();
    });
}

// A text in an ID3v2 text encoding (ID3v2.4 section 4), up to its terminator.
std::string Id3Text(std::uint8_t encoding, ByteView bytes, std::size_t& consumed) {
    const bool wide = encoding == 1 || encoding == 2;
    std::size_t length = bytes.size(), terminator = 0;
    for (std::size_t i = 0; i < bytes.size(); i += wide ? 2 : 1) {
        if (bytes.at(i) == 0 && (!wide || bytes.at(i + 1) == 0)) {
            length = i;
            terminator = wide ? 2 : 1;
            break;
        }
    }
    consumed = std::min(bytes.size(), length + terminator);
    const ByteView text = bytes.sub(0, length);
    return Trim(wide ? Utf16ToUtf8(text, encoding == 2) : text.str(0, text.size()));
}

// TXXX frames (ID3v2.4 section 4.2.6): a description and a value; the description names the field
// in any letter case.
ReplayGainValues FromUserTextFrames(const Id3TagData& tag) {
    const std::string id = tag.version < 3 ? "TXX" : "TXXX";
    return FromNamedFields([&](const char* name) {
        for (const Id3Frame& frame : tag.frames) {
            const ByteView c(frame.content);
            if (frame.id != id || c.empty())
                continue;
            std::size_t used = 0;
            const std::string description = Id3Text(c.at(0), c.sub(1), used);
            if (ToUpperAscii(description) == name)
                return Id3Text(c.at(0), c.sub(1 + used), used);
        }
        return std::string();
    });
}

// RVA2 frames (ID3v2.4 section 4.11): an identification, then per channel its type, a signed
// 16-bit adjustment in 1/512 dB, the bit count of its peak and the peak itself, right-aligned in
// whole bytes. The master volume channel (type 1) of the "track" and "album" frames is read.
struct VolumeAdjustment {
    double gainDb = 0;
    std::optional<double> peak;
};

std::optional<VolumeAdjustment> MasterVolume(ByteView body) {
    std::size_t pos = body.find(0);
    if (pos >= body.size())
        return std::nullopt;
    ++pos;
    while (body.has(pos, 4)) {
        const std::uint8_t type = body.at(pos);
        const auto adjustment = static_cast<std::int16_t>(body.u16be(pos + 1));
        const std::uint8_t bits = body.at(pos + 3);
        const std::size_t peakBytes = (bits + 7u) / 8u;
        if (!body.has(pos + 4, peakBytes))
            return std::nullopt;
        if (type == 1) {
            VolumeAdjustment v;
            v.gainDb = adjustment / 512.0;
            if (bits > 0 && bits <= 32) {
                std::uint64_t raw = 0;
                for (std::size_t i = 0; i < peakBytes; ++i)
                    raw = (raw << 8) | body.at(pos + 4 + i);
                v.peak = PlausiblePeak(double(raw) / double(std::uint64_t(1) << (bits - 1)));
            }
            return v;
        }
        pos += 4 + peakBytes;
    }
    return std::nullopt;
}

ReplayGainValues FromVolumeFrames(const Id3TagData& tag) {
    ReplayGainValues v;
    for (const Id3Frame& frame : tag.frames) {
        if (frame.id != "RVA2")
            continue;
        const ByteView c(frame.content);
        const std::string identification = ToLowerAscii(Trim(c.str(0, c.find(0))));
        const bool track = identification == "track", album = identification == "album";
        if (!track && !album)
            continue;
        const std::optional<VolumeAdjustment> master = MasterVolume(c);
        if (!master)
            continue;
        auto& gain = track ? v.trackGainDb : v.albumGainDb;
        auto& peak = track ? v.trackPeak : v.albumPeak;
        if (!gain) {
            gain = master->gainDb;
            peak = master->peak;
        }
    }
    return v;
}

ReplayGainValues FromId3v2(const ByteSource& source) {
    Id3TagData tag;
    if (!ReadId3v2Frames(source, tag) || !tag.exists)
        return {};
    ReplayGainValues v = FromUserTextFrames(tag);
    Complete(v, FromVolumeFrames(tag));
    return v;
}

} // namespace

ReplayGainValues ReadReplayGain(const ByteSource& source) {
    if (ProbeFormat(FileFormat::Flac, source)) {
        TFLACfile flac;
        return flac.Read(source) ? FromVorbisComment(flac.Comment()) : ReplayGainValues{};
    }
    if (ProbeFormat(FileFormat::Ogg, source)) {
        TOggOpus opus;
        if (opus.Read(source))
            return FromOpusTags(opus.Comment());
        TOggVorbis vorbis;
        return vorbis.Read(source) ? FromVorbisComment(vorbis.Comment()) : ReplayGainValues{};
    }
    // Monkey's Audio keeps its tags in APEv2; an ID3v2 tag in front of it is a stray.
    const bool apeFirst = ProbeFormat(FileFormat::Ape, source);
    ReplayGainValues v = apeFirst ? FromApe(source) : FromId3v2(source);
    Complete(v, apeFirst ? FromId3v2(source) : FromApe(source));
    return v;
}

ReplayGainValues ReadReplayGain(const std::string& path) {
    const auto source = FileSource::open(path);
    return source ? ReadReplayGain(*source) : ReplayGainValues{};
}

} // namespace lorvane
