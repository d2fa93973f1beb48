// vornelctl probe / render: the audio engine from the command line.
#include "cli/commands.h"

#include "core/app_folders.h"
#include "playback/engine_unit.h"
#include "playback/eq_bands.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kMaxRenderSeconds = 6 * 3600; // keeps the WAV under its 4 GiB limit

// The unit is declared after the modules, so it is destroyed first, before the modules it was
// built from.
struct LoadedEngine {
    TEngineModules modules;
    std::unique_ptr<TEngineUnit> unit;
};

// Returns null with error set when the engine modules fail to load or the unit reports no engine;
// otherwise the caller owns the result.
std::unique_ptr<LoadedEngine> LoadEngine(QString* error) {
    auto engine = std::make_unique<LoadedEngine>();
    if (!engine->modules.EngineLoad(ModulesFolder() + QStringLiteral("Engine/"), error))
        return nullptr;
    engine->unit = std::make_unique<TEngineUnit>(engine->modules);
    if (!engine->unit->Engine()) {
        *error = QStringLiteral("the engine could not start");
        return nullptr;
    }
    return engine;
}

// "1=+6,5=-3": band (1..10) to gain in dB (-15..+15).
bool ParseEq(const QString& text, std::array<float, 10>* gains) {
    // Empty items are skipped, so "" or "1=+6,," passes. "1=+6,5=-3" sets gains[0] to 6 and
    // gains[4] to -3. Bands left out keep what the array held, and a band named twice keeps its
    // last gain. The first bad item returns false, and earlier items stay written.
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('='));
        bool bandOk = false, gainOk = false;
        if (parts.size() != 2)
            return false;
        const int band = parts[0].trimmed().toInt(&bandOk);
        const double gain = parts[1].trimmed().toDouble(&gainOk);
        if (!bandOk || !gainOk || band < 1 || band > 10 || gain < -15 || gain > 15)
            return false;
        (*gains)[static_cast<size_t>(band - 1)] = static_cast<float>(gain);
    }
    return true;
}

void AppendLe(QByteArray* out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// RIFF/WAVE with IEEE float samples: fmt (18 bytes, format 3), fact and data chunks.
QByteArray WavHeader(quint32 frames) {
    const quint32 dataBytes = frames * VORNEL_ENGINE_FRAME_BYTES;
    QByteArray h;
    h.append("RIFF");
    // The header is 58 bytes: 12 for RIFF, its size and WAVE, 26 for fmt, 12 for fact and 8 for
    // the data chunk's header. The RIFF size counts everything after its first 8 bytes, so for
    // zero frames it is 50.
    AppendLe(&h, 4 + (8 + 18) + (8 + 4) + 8 + dataBytes, 4);
    h.append("WAVEfmt ");
    AppendLe(&h, 18, 4);
    AppendLe(&h, 3, 2);
    AppendLe(&h, VORNEL_ENGINE_CHANNELS, 2);
    AppendLe(&h, VORNEL_ENGINE_RATE, 4);
    // Byte rate and block alignment follow from the frame size. Then come 32 bits per sample and a
    // zero extension size, which is why fmt is 18 bytes and not 16.
    AppendLe(&h, VORNEL_ENGINE_RATE * VORNEL_ENGINE_FRAME_BYTES, 4);
    AppendLe(&h, VORNEL_ENGINE_FRAME_BYTES, 2);
    AppendLe(&h, 32, 2);
    AppendLe(&h, 0, 2);
    h.append("fact");
    AppendLe(&h, 4, 4);
    // fact carries the frame count, the same figure the data size is derived from.
    AppendLe(&h, frames, 4);
    h.append("data");
    AppendLe(&h, dataBytes, 4);
    return h;
}

} // namespace

int CmdProbe(const QStringList& args) {
    if (args.size() != 1)
        return CliFail(QStringLiteral("usage: probe FILE|URL"));
    QString error;
    auto engine = LoadEngine(&error);
    if (!engine)
        return CliFail(QStringLiteral("cannot load the engine: ") + error);
    TEngineUnit& unit = *engine->unit;
    const QString name = args[0];
    const TEngineUnit::TStream stream = unit.EngineCreateStream(name, VORNEL_CHANNEL_DECODE);
    if (!stream.handle)
        return CliFail(QStringLiteral("cannot open ") + name);
    // byRule is taken from the open decode stream before it is freed. info comes afterwards, from
    // EngineFileInfo reading the name on its own.
    const TBaseInfo byRule = unit.EngineFigures(stream.handle, true, name);
    const qint64 length = unit.Core()->channel_length(stream.handle);
    const qint64 fileBytes = unit.Core()->channel_file_position(stream.handle, VORNEL_FILEPOS_END);
    unit.Core()->channel_free(stream.handle);
    const TBaseInfo info = unit.EngineFileInfo(name);
    QJsonObject json{
        {QStringLiteral("Name"), info.Name},       {QStringLiteral("NameRule"), byRule.Name},
        {QStringLiteral("BitRate"), info.BitRate}, {QStringLiteral("SampleRate"), info.SampleRate},
        {QStringLiteral("Time"), info.Time},       {QStringLiteral("LengthBytes"), length},
        {QStringLiteral("FileSize"), fileBytes},   {QStringLiteral("Mod"), stream.mod},
        {QStringLiteral("Url"), stream.url},
    };
    CliPrint(QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented)).trimmed());
    return 0;
}

int CmdRender(const QStringList& args) {
    const QString usage = QStringLiteral(
        "usage: render FILE OUT.wav [--seek S] [--seconds N] [--eq BAND=DB,...] [--volume 0..100]");
    if (args.size() < 2)
        return CliFail(usage);
    double seek = 0, seconds = -1;
    int volume = 100;
    std::array<float, 10> gains{};
    bool eq = false;
    // Options come in pairs after FILE and OUT, so an option without a value fails. An unknown
    // option fails too, since ok stays false for it.
    for (qsizetype i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return CliFail(usage);
        bool ok = false;
        const QString& option = args[i];
        const QString& value = args[i + 1];
        if (option == QStringLiteral("--seek")) {
            seek = value.toDouble(&ok);
            ok = ok && std::isfinite(seek) && seek >= 0;
        } else if (option == QStringLiteral("--seconds")) {
            seconds = value.toDouble(&ok);
            ok = ok && std::isfinite(seconds) && seconds >= 0;
        } else if (option == QStringLiteral("--volume")) {
            volume = value.toInt(&ok);
            ok = ok && volume >= 0 && volume <= 100;
        } else if (option == QStringLiteral("--eq")) {
            ok = ParseEq(value, &gains);
            eq = true;
        }
        if (!ok)
            return CliFail(QStringLiteral("bad option %1 %2").arg(option, value));
    }
    QString error;
    auto engine = LoadEngine(&error);
    if (!engine)
        return CliFail(QStringLiteral("cannot load the engine: ") + error);
    TEngineUnit& unit = *engine->unit;
    const VornelEngineCoreApi* core = unit.Core();
    const TEngineUnit::TStream stream = unit.EngineCreateStream(args[0], VORNEL_CHANNEL_DECODE);
    if (!stream.handle)
        return CliFail(QStringLiteral("cannot open ") + args[0]);
    // From here on, the channel is freed on every return, through channel_free as the deleter.
    std::unique_ptr<VornelChannel, void (*)(VornelChannel*)> channel(stream.handle, core->channel_free);
    if (seek > 0 && !core->channel_set_position(channel.get(), core->seconds_to_bytes(channel.get(), seek)))
        return CliFail(QStringLiteral("cannot seek to %1 s").arg(seek));
    if (eq) {
        // One peaking filter is added per entry of kEqBands with its parsed gain, so bands not
        // named still get a filter at 0 dB. Without --eq, no filter is added at all.
        for (size_t band = 0; band < kEqBands.size(); ++band) {
            const VornelPeqParams params{kEqBands[band].center, kEqBands[band].bandwidth, gains[band]};
            core->fx_set_peq(channel.get(), core->fx_add_peq(channel.get()), &params);
        }
    }
    // --volume 50 gives a gain of 0.5.
    core->channel_set_volume(channel.get(), static_cast<float>(volume) / 100.f);

    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly))
        return CliFail(QStringLiteral("cannot write ") + args[1]);
    // Without --seconds, the render runs to the stream's end or the cap. --seconds 0 gives
    // maxFrames 0, so the file holds only a header.
    const double limit = seconds >= 0 ? std::min(seconds, kMaxRenderSeconds) : kMaxRenderSeconds;
    const qint64 maxFrames = static_cast<qint64>(std::llround(limit * VORNEL_ENGINE_RATE));
    // A zero-frame header holds the place. Once the frame count is known, the header is written
    // again over the same bytes, since its length never changes.
    out.write(WavHeader(0));
    std::vector<float> buffer(8192 * 2);
    qint64 frames = 0;
    while (frames < maxFrames) {
        const qint64 want = std::min<qint64>(8192, maxFrames - frames);
        // got counts frames, as the bytes written are got times the frame size. Zero or less ends
        // the render, and the header then records only the frames written.
        const qint64 got = core->channel_read(channel.get(), buffer.data(), want);
        if (got <= 0)
            break;
        if (out.write(reinterpret_cast<const char*>(buffer.data()), got * VORNEL_ENGINE_FRAME_BYTES) !=
            got * VORNEL_ENGINE_FRAME_BYTES)
            return CliFail(QStringLiteral("cannot write ") + args[1]);
        frames += got;
    }
    // QSaveFile replaces the target only at commit, so on any failed return a file already at that
    // path stays as it was.
    if (!out.seek(0) || out.write(WavHeader(static_cast<quint32>(frames))) < 0 || !out.flush() ||
        !out.commit())
        return CliFail(QStringLiteral("cannot write ") + args[1]);
    return 0;
}
