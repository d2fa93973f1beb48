#include "playback/track_info.h"

#include "core/name_helpers.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"

#include "lorvane/flac/flac_file.h"
#include "lorvane/mpeg/mpeg_audio.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/toolkit/byte_source.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

TBaseInfo GetTrackInfo(const TEngineUnit& engine, TLorvaneBinding* lorvane, const QString& file,
                       bool prepared) {
    const bool isAddress = IsLink(file);
    if (!isAddress && !QFileInfo::exists(file))
        return {};
    TBaseInfo info = prepared ? engine.EnginePreparedInfo(false, ExtractBaseName(file))
                              : engine.EngineStreamInfo(false, ExtractBaseName(file));
    if (isAddress)
        return info;
    const std::optional<QString> name = lorvane ? lorvane->GetTag2List(file) : std::nullopt;
    info.Name = name ? *name : ExtractBaseName(file);
    return info;
}

namespace {

// The engine's figures (EngineFigures) for a stream of samples at rate in a file of fileBytes: the
// length goes through the engine's own frame count at its output rate before it becomes seconds.
TBaseInfo EngineLikeFigures(double samples, std::uint32_t rate, std::uint64_t fileBytes) {
    TBaseInfo info;
    info.SampleRate = static_cast<qint32>(rate);
    const double outputFrames = std::round(samples * VORNEL_ENGINE_RATE / rate);
    const double seconds = outputFrames / VORNEL_ENGINE_RATE;
    if (seconds > 0)
        info.BitRate = RoundHalfEven(static_cast<double>(fileBytes) / (seconds * 125));
    info.Time = RoundHalfEven(seconds);
    return info;
}

std::optional<TBaseInfo> MpegFigures(const std::string& path) {
    const auto source = lorvane::FileSource::open(path);
    lorvane::TMPEGaudio mpeg;
    if (!source || !mpeg.Read(*source))
        return std::nullopt;
    const lorvane::TMPEGFrame& frame = mpeg.Frame();
    // Layer III whose first frame follows the ID3v2 tag at once: anything before it (junk, a
    // second tag) may make the engine's demuxer see the stream otherwise.
    const std::uint32_t rate = mpeg.SampleRate();
    if (!frame.found || frame.layerID != 1 || frame.position != 0 || rate == 0)
        return std::nullopt;
    // The reader also searches the middle of a file; the header must be the one right after the tag.
    std::vector<std::uint8_t> header;
    if (!source->readExact(mpeg.ID3v2().Size(), 4, header) ||
        !std::equal(header.begin(), header.end(), frame.data))
        return std::nullopt;
    const std::uint32_t samplesPerFrame = frame.versionID == 3 ? 1152 : 576;
    const std::uint64_t frameStart = mpeg.ID3v2().Size();
    // The reader found the frame right after the tag, so its Xing, Info or VBRI header is the
    // one the engine's demuxer reads.
    const lorvane::TVBRData& counts = mpeg.VBR();
    if (counts.hasFrames) {
        if (counts.frames == 0)
            return std::nullopt;
        return EngineLikeFigures(double(counts.frames) * samplesPerFrame, rate, mpeg.FileLength());
    }
    if (counts.Variable())
        return std::nullopt;
    // No frame count: the engine estimates the length from the first frame's bit rate over all
    // bytes after the ID3v2 tag.
    const std::uint32_t kbps = mpeg.FrameBitRate();
    if (kbps == 0 || mpeg.FileLength() <= frameStart)
        return std::nullopt;
    const double seconds = double(mpeg.FileLength() - frameStart) * 8 / (double(kbps) * 1000);
    return EngineLikeFigures(seconds * rate, rate, mpeg.FileLength());
}

std::optional<TBaseInfo> FlacFigures(const std::string& path) {
    lorvane::TFLACfile flac;
    if (!flac.ReadFromFile(path) || !flac.Valid() || flac.ID3v2Size() != 0)
        return std::nullopt;
    return EngineLikeFigures(double(flac.Samples()), flac.SampleRate(), flac.FileLength());
}

std::optional<TBaseInfo> OggFigures(const std::string& path) {
    lorvane::TOggVorbis ogg;
    if (!ogg.ReadFromFile(path) || !ogg.Valid() || ogg.HasID3v2() || ogg.Samples() == 0)
        return std::nullopt;
    return EngineLikeFigures(double(ogg.Samples()), ogg.SampleRate(), ogg.FileSize());
}

} // namespace

std::optional<TBaseInfo> ReadHeaderFigures(const QString& file) {
    const QString extension = QFileInfo(file).suffix().toLower();
    const std::string path = file.toStdString();
    if (extension == QLatin1String("mp3"))
        return MpegFigures(path);
    if (extension == QLatin1String("flac"))
        return FlacFigures(path);
    if (extension == QLatin1String("ogg"))
        return OggFigures(path);
    return std::nullopt;
}

std::optional<TBaseInfo> ReadFileTrackInfo(const TEngineUnit& engine, TLorvaneBinding* lorvane,
                                           const QString& file, const std::atomic<bool>* abort) {
    if (IsLink(file) || !QFileInfo::exists(file))
        return std::nullopt;
    std::optional<TBaseInfo> info = ReadHeaderFigures(file);
    if (!info) {
        const TEngineUnit::TStream stream = engine.EngineCreateStream(file, VORNEL_CHANNEL_DECODE, abort);
        if (!stream.handle)
            return std::nullopt;
        info = engine.EngineFigures(stream.handle, false, QString());
        engine.Core()->channel_free(stream.handle);
    }
    const std::optional<QString> name = lorvane ? lorvane->GetTag2List(file) : std::nullopt;
    info->Name = name ? *name : ExtractBaseName(file);
    return info;
}
