/*
 * Writes ReplayGain values into the tag a file's content calls for: the Vorbis comment of FLAC and
 * Ogg Vorbis, R128 gains in Ogg Opus, an APEv2 tag for Monkey's Audio and a few APE-tagged
 * formats, or ID3v2 user text frames for MPEG. Present values are formatted as text and set by
 * name, one call per field, before a single save. Each outcome is a ReplayGainWriteResult whose
 * message ends with the path.
 */
#include "lorvane/file/replay_gain_write.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/file/file_format.h"
#include "lorvane/file/replay_gain_text.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/ogg/ogg_opus.h"
#include "lorvane/ogg/ogg_vorbis.h"

namespace lorvane {
namespace {

using Status = ReplayGainWriteStatus;

// The four fields with their texts; an empty text for an absent value, which stays as it is.
struct Field {
    const char* name;
    std::string text;
};

// Fields come in the order track gain, track peak, album gain, album peak; for example a
// trackGainDb of -3.214 gives REPLAYGAIN_TRACK_GAIN with the text "-3.21 dB".
std::vector<Field> ReplayGainFields(const ReplayGainValues& v) {
    std::vector<Field> fields;
    // format is deduced per call, so gains and peaks can each pass their own formatter.
    auto add = [&fields](const char* name, const std::optional<double>& value, auto format) {
        if (value)
            fields.push_back({name, format(*value)});
    };
    add("REPLAYGAIN_TRACK_GAIN", v.trackGainDb, FormatGainText);
    add("REPLAYGAIN_TRACK_PEAK", v.trackPeak, FormatPeakText);
    add("REPLAYGAIN_ALBUM_GAIN", v.albumGainDb, FormatGainText);
    add("REPLAYGAIN_ALBUM_PEAK", v.albumPeak, FormatPeakText);
    return fields;
}

ReplayGainWriteResult Failure(Status status, const std::string& what, const std::string& path) {
    return {status, what + ": " + path};
}

// A default-constructed result stands for success.
ReplayGainWriteResult Saved(bool ok, const std::string& path) {
    if (ok)
        return {};
    // errno is read at once, before building the message can touch it; when it is 0 the message
    // carries no system error text.
    const int error = errno;
    return Failure(Status::SaveFailed,
                   std::string("cannot save the tag") +
                       (error ? std::string(" (") + std::strerror(error) + ")" : ""),
                   path);
}

template <class F>
ReplayGainWriteResult WriteVorbisComment(F& file, const std::string& path, const ReplayGainValues& values) {
    for (const Field& field : ReplayGainFields(values))
        file.SetExtraField(field.name, field.text);
    return Saved(file.SaveTag(path), path);
}

// Opus gets only the gains, as R128 values; for example -3.0 dB becomes (-3 - 5) * 256 = "-2048".
// Peaks are not written.
ReplayGainWriteResult WriteOpus(TOggOpus& opus, const std::string& path, const ReplayGainValues& values) {
    if (values.trackGainDb)
        opus.SetExtraField("R128_TRACK_GAIN", FormatR128GainText(*values.trackGainDb));
    if (values.albumGainDb)
        opus.SetExtraField("R128_ALBUM_GAIN", FormatR128GainText(*values.albumGainDb));
    return Saved(opus.SaveTag(path), path);
}

// Formats Lorvane does not read otherwise whose standard tag is APEv2 at the end of the file,
// known by their first bytes: WavPack, Musepack SV7 and SV8, TTA.
bool HasApeTagFormat(const ByteSource& source) {
    std::vector<std::uint8_t> head;
    // A file shorter than four bytes matches none of these, and "MP+" is compared on its first
    // three bytes only.
    if (!source.readAt(0, 4, head))
        return false;
    const ByteView h(head);
    return h.startsWith("wvpk") || h.startsWith("MPCK") || h.startsWith("MP+") || h.startsWith("TTA1");
}

} // namespace

ReplayGainWriteResult WriteReplayGain(const std::string& path, const ReplayGainValues& values) {
    // Cleared so that Saved reports only an error raised during this write.
    errno = 0;
    const auto source = FileSource::open(path);
    if (!source)
        return Failure(Status::Unreadable, "cannot open the file", path);
    // The content decides, not the extension: ".opus" and ".oga" files are Ogg as much as ".ogg" ones.
    if (ProbeFormat(FileFormat::Flac, *source)) {
        TFLACfile flac;
        if (!flac.Read(*source) || !flac.Valid())
            return Failure(Status::Unreadable, "not a FLAC file", path);
        return WriteVorbisComment(flac, path, values);
    }
    if (ProbeFormat(FileFormat::Ogg, *source)) {
        TOggOpus opus;
        // Opus is tried first; an Ogg stream it rejects is read as Vorbis, and only if both fail
        // is the file unreadable.
        if (opus.Read(*source))
            return WriteOpus(opus, path, values);
        TOggVorbis vorbis;
        if (!vorbis.Read(*source))
            return Failure(Status::Unreadable, "not an Ogg Vorbis or Opus file", path);
        return WriteVorbisComment(vorbis, path, values);
    }
    // Monkey's Audio is known by its magic after any ID3v2 tag; the other APE-tagged formats only
    // by their first four bytes.
    if (ProbeFormat(FileFormat::Ape, *source) || HasApeTagFormat(*source)) {
        TAPEtag ape;
        if (!ape.Read(*source))
            return Failure(Status::Unreadable, "cannot read the APEv2 tag", path);
        for (const Field& field : ReplayGainFields(values))
            ape.SetExtraItem(field.name, field.text);
        return Saved(ape.SaveToFile(path), path);
    }
    // Here the extension counts too: an .mp3 whose start no probe recognises is still written as
    // MPEG.
    if (DetectFileFormat(path) == FileFormat::Mpeg) {
        TID3v2 id3;
        if (!id3.Read(*source))
            return Failure(Status::Unreadable, "cannot read the ID3v2 tag", path);
        for (const Field& field : ReplayGainFields(values))
            id3.SetUserText(field.name, field.text);
        return Saved(id3.SaveToFile(path), path);
    }
    // WAV, CDA and WMA files end here, as does content of no known format.
    return Failure(Status::NoTagForFormat, "the format has no tag for ReplayGain values", path);
}

} // namespace lorvane
