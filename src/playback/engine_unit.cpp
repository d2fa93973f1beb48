/*
 * Drives one engine instance. It opens files, streams and add-on sources as channels, controls
 * playback, volume, equalizer and replay gain on them, and reads their figures and tags. Besides
 * the current channel it can hold one channel opened ahead, queued behind the current one so the
 * output hands over, or a continuation within the same single-file CUE sheet. mutex_ guards
 * channel state, and noticeMutex_ guards the end and switch notices; the engine's end callback
 * takes noticeMutex_ before mutex_. Every channel has a generation: an end notice fires only while
 * that generation is armed, and channels are disarmed before being freed outside mutex_.
 */
#include "playback/engine_unit.h"

#include "core/name_helpers.h"
#include "playback/eq_bands.h"

#include <QFileInfo>

#include <cfenv>
#include <cmath>

namespace {
// Abort check handed to the core: reports 1 while the shared flag is set.
int AbortRequested(void* flag) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

bool IsStreamAddress(const QString& name) {
    return name.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           name.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// Reads a tag into a fixed 1024-byte buffer; a tag that cannot be read gives an empty string.
QString Utf8Tag(const VornelEngineCoreApi* core, VornelChannel* channel, const char* key) {
    char buf[1024];
    return core->tag_read(channel, key, buf, sizeof buf) ? QString::fromUtf8(buf) : QString();
}
} // namespace

// Rounds to the nearest integer with ties to even, whatever rounding mode the thread had, and
// restores that mode afterwards. NaN and infinities give 0. Example: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return 0;
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return static_cast<int>(rounded);
}

// Without a core table no engine is created, and every call that checks engine_ does nothing.
TEngineUnit::TEngineUnit(const TEngineModules& modules) : modules_(modules), core_(modules.Core()) {
    if (core_)
        engine_ = core_->engine_create();
}

// Channels are taken out under the lock and released after it. Release waits on noticeMutex_, and
// an end callback holds noticeMutex_ while it waits for mutex_, so releasing under mutex_ could
// deadlock.
TEngineUnit::~TEngineUnit() {
    if (!core_)
        return;
    TRetired retired;
    TRetired prepared;
    {
        std::lock_guard lock(mutex_);
        prepared = TakePreparedLocked();
        retired = TakeChannelLocked();
    }
    Release(std::move(prepared));
    Release(std::move(retired));
    ReleaseRetired();
    if (engine_)
        core_->engine_destroy(engine_);
}

void TEngineUnit::SetEndNotice(std::function<void()> notice) {
    std::lock_guard lock(noticeMutex_);
    endNotice_ = std::move(notice);
}

void TEngineUnit::SetSwitchNotice(std::function<void()> notice) {
    std::lock_guard lock(noticeMutex_);
    switchNotice_ = std::move(notice);
}

// Engine-thread callback for a channel's end. It does nothing unless the watch's generation is
// still armed, so the ends of disarmed, stopped or replaced channels are ignored. When the ending
// channel is the current one and a channel is prepared, it promotes that channel and sends the
// switch notice; otherwise it sends the end notice. Both notices run with noticeMutex_ held, which
// lets DisarmEndNotice wait them out.
void TEngineUnit::EndReached(void* watchPointer) {
    const auto* watch = static_cast<const TEndWatch*>(watchPointer);
    TEngineUnit* unit = watch->unit;
    std::lock_guard lock(unit->noticeMutex_);
    if (unit->armedGeneration_.load() != watch->generation)
        return;
    bool switched = false;
    {
        std::lock_guard state(unit->mutex_);
        if (unit->channelGeneration_ == watch->generation && unit->prepared_.handle) {
            // Taken over inside the callback that played the last frame; started here when the
            // output had already stopped asking for frames before the prepared channel came.
            unit->PromoteLocked(!unit->core_->channel_is_playing(unit->prepared_.handle));
            switched = true;
        }
    }
    if (switched) {
        if (unit->switchNotice_)
            unit->switchNotice_();
    } else if (unit->endNotice_) {
        unit->endNotice_();
    }
}

// Moves the current channel to retired_, where ReleaseRetired frees it later. The prepared channel
// then becomes current with all its per-channel state, and prepared_ is emptied. urlChannel_ is
// cleared because PrepareChannel never opens a stream ahead.
void TEngineUnit::PromoteLocked(bool start) {
    retired_.push_back(TRetired{channel_, std::move(watch_)});
    TPrepared next = std::move(prepared_);
    prepared_ = TPrepared{};
    channel_ = next.handle;
    watch_ = std::move(next.watch);
    channelGeneration_ = watch_->generation;
    info_ = next.info;
    cue_ = next.cue;
    cueMode_ = next.cueMode;
    urlChannel_ = false;
    modChannel_ = next.mod;
    eqHandles_ = next.eqHandles;
    gain_ = next.gain;
    armedGeneration_ = channelGeneration_; // before play: a very short file may end at once
    if (start)
        core_->channel_play(channel_);
}

// Catches a takeover the output made before its end notice ran. When the prepared channel is
// already playing, it becomes current without a new play call. Callers send the switch notice only
// after unlocking.
bool TEngineUnit::TakeOverFoundLocked() {
    if (!prepared_.handle || !core_->channel_is_playing(prepared_.handle))
        return false;
    PromoteLocked(false);
    return true;
}

void TEngineUnit::NotifySwitch() {
    std::lock_guard lock(noticeMutex_);
    if (switchNotice_)
        switchNotice_();
}

// Returns the prepared channel with its watch for release and resets every prepared field,
// continuation included.
TEngineUnit::TRetired TEngineUnit::TakePreparedLocked() {
    TRetired retired{prepared_.handle, std::move(prepared_.watch)};
    prepared_ = TPrepared{};
    return retired;
}

// The list is swapped out under the lock and the channels are freed after it, for the lock-order
// reason given in the destructor.
void TEngineUnit::ReleaseRetired() {
    std::vector<TRetired> retired;
    {
        std::lock_guard lock(mutex_);
        retired.swap(retired_);
    }
    for (TRetired& channel : retired)
        Release(std::move(channel));
}

// Disarms only when this generation is the armed one, so disarming an older channel leaves a newer
// armed generation alone. Taking noticeMutex_ afterwards waits for a callback already running to
// finish. A later callback for this generation then finds it unarmed unless it has been armed
// again.
void TEngineUnit::DisarmEndNotice(uint64_t generation) {
    uint64_t armed = generation;
    armedGeneration_.compare_exchange_strong(armed, 0);
    std::lock_guard wait(noticeMutex_); // a notice already under way ends first
}

// A null handle is ignored. Disarming comes before channel_free so the channel's end callback
// cannot send a notice for a channel being freed.
void TEngineUnit::Release(TRetired retired) {
    if (!retired.handle)
        return;
    DisarmEndNotice(retired.watch ? retired.watch->generation : 0);
    core_->channel_free(retired.handle); // its watch goes only after this
}

// Clears the current-channel state but leaves cue_, cueMode_, gain_ and channelGeneration_ to the
// caller.
TEngineUnit::TRetired TEngineUnit::TakeChannelLocked() {
    TRetired retired{channel_, std::move(watch_)};
    channel_ = nullptr;
    info_ = {};
    urlChannel_ = modChannel_ = false;
    eqHandles_.fill(0);
    return retired;
}

void TEngineUnit::SetSoundFont(const QString& path) {
    std::lock_guard lock(mutex_);
    soundFont_ = path;
}

void TEngineUnit::SetCdDevice(const QString& device) {
    std::lock_guard lock(mutex_);
    cdDevice_ = device;
}

// Text handed to each add-on's source_open, one key=value per line.
QString TEngineUnit::AddonOptions() const {
    std::lock_guard lock(mutex_);
    return QStringLiteral("SoundFont=%1\nCdDevice=%2").arg(soundFont_, cdDevice_);
}

QStringList TEngineUnit::EngineDeviceList() const {
    // Device 1 is the system's default output, as the options list it first; SDL's devices follow.
    QStringList names{QStringLiteral("Default")};
    if (!engine_)
        return names;
    // A call with index -1 and no buffer is used as the device count.
    const int count = core_->device_name(engine_, -1, nullptr, 0);
    for (int i = 0; i < count; ++i) {
        char buf[512];
        core_->device_name(engine_, i, buf, sizeof buf);
        names << QString::fromUtf8(buf);
    }
    return names;
}

// Maps the option index to the core's device index. Options 0 and 1 give -1, 2 up to count+1 give
// device - 2, and anything beyond also gives -1. Example with 3 devices: 4 gives 2, and 5 gives
// -1. The output is started even when init failed; the result reports only init.
bool TEngineUnit::EngineInit(int device, int rate) {
    if (!engine_)
        return false;
    core_->free_output(engine_);
    const int count = core_->device_name(engine_, -1, nullptr, 0);
    const int index = device >= 2 && device <= count + 1 ? device - 2 : -1;
    const bool ok = core_->init(engine_, index, static_cast<uint32_t>(rate)) != 0;
    core_->start(engine_);
    return ok;
}

// The buffer length is clamped to 1..5000 ms.
void TEngineUnit::EngineSetBuffer(int milliseconds) {
    if (engine_)
        core_->set_buffer(engine_, static_cast<uint32_t>(std::clamp(milliseconds, 1, 5000)));
}

// Opens name as a channel with the lock not held, since AddonOptions takes mutex_ here. http and
// https names go to the core's URL opener. Other names must be existing files that are not
// directories; the core tries them first, then each add-on in order until one yields a channel.
// abort, when given, is polled by the core and checked between add-ons. An empty or unopenable
// name gives a null handle.
TEngineUnit::TStream TEngineUnit::EngineCreateStream(const QString& name, uint32_t flags,
                                                     const std::atomic<bool>* abort) const {
    TStream stream;
    if (!engine_ || name.isEmpty())
        return stream;
    VornelAbortCheck check = abort ? &AbortRequested : nullptr;
    void* checkUser = const_cast<std::atomic<bool>*>(abort);
    if (IsStreamAddress(name)) {
        stream.handle = core_->stream_create_url(engine_, name.toUtf8().constData(), flags, check, checkUser);
        stream.url = stream.handle != nullptr;
        return stream;
    }
    const QFileInfo file(name);
    if (!file.exists() || file.isDir())
        return stream;
    const QByteArray path = QFile::encodeName(name);
    stream.handle = core_->stream_create_file(engine_, path.constData(), flags, check, checkUser);
    if (!stream.handle) {
        const QByteArray options = AddonOptions().toUtf8();
        for (const TEngineModules::Addon& addon : modules_.Addons()) {
            if (abort && abort->load())
                break;
            void* source = addon.api->source_open(path.constData(), options.constData());
            if (!source)
                continue;
            // If the core refuses this add-on's source, the loop moves on to the next add-on.
            stream.handle = core_->stream_create_source(engine_, addon.api->source_ops(), source, flags, 0);
            if (stream.handle)
                break;
        }
    }
    if (stream.handle) {
        VornelChannelInfo info{};
        core_->channel_info(stream.handle, &info);
        stream.mod = (info.flags & VORNEL_INFO_MOD) != 0;
    }
    return stream;
}

// In CUE mode the shared file channel is only paused and rewound to the track's start, and nothing
// is returned for freeing. Otherwise the channel is stopped and either taken out (free) or rewound
// to 0, and the cue bounds are reset. The caller must release what comes back, after unlocking.
TEngineUnit::TRetired TEngineUnit::StopLocked(bool free) {
    if (cueMode_) {
        if (channel_) {
            core_->channel_pause(channel_);
            core_->channel_set_position(channel_, core_->seconds_to_bytes(channel_, cue_.Index01));
        }
        cue_.OneFile = false; // the next CUE open reopens the file
        return {};
    }
    TRetired retired;
    if (channel_) {
        core_->channel_stop(channel_);
        if (free)
            retired = TakeChannelLocked();
        else
            core_->channel_set_position(channel_, 0);
    }
    cue_.Length = 0;
    cue_.Index01 = 0;
    cue_.OneFile = false;
    return retired;
}

// Adds one peak-equalizer filter per band at the stored gain. eqRecord_ is member scratch space,
// so it is only touched under mutex_.
void TEngineUnit::AttachEqualizerLocked(VornelChannel* channel, std::array<uint32_t, 10>& handles) {
    for (size_t i = 0; i < kEqBands.size(); ++i) {
        handles[i] = core_->fx_add_peq(channel);
        eqRecord_ = {kEqBands[i].center, kEqBands[i].bandwidth, eqGains_[i]};
        core_->fx_set_peq(channel, handles[i], &eqRecord_);
    }
}

void TEngineUnit::ApplyGainLocked(VornelChannel* channel, const lorvane::ReplayGainValues& values) {
    if (!channel)
        return;
    const TChannelGain gain = ReplayGainFor(values, gainSettings_);
    core_->channel_set_gain(channel, gain.gain, gain.limit ? 1 : 0);
}

// Applies the new settings to both the current and the prepared channel, each with its own gain
// values.
void TEngineUnit::SetReplayGain(const TReplayGainSettings& settings) {
    std::lock_guard lock(mutex_);
    gainSettings_ = settings;
    ApplyGainLocked(channel_, gain_);
    ApplyGainLocked(prepared_.handle, prepared_.gain);
}

// In output mode the level goes to the master gain and the channels stay at 1; in channel mode the
// master stays at 1 and each channel gets the level. Example: volume 40 in channel mode sets the
// master to 1.0 and each channel to 0.4.
void TEngineUnit::ApplyVolumeLocked() {
    if (!engine_)
        return;
    const float level = static_cast<float>(volume_) / 100.f;
    // The master gain is ours, not the system mixer's: leaving it where the other mode put it
    // would make the bar's level unreachable.
    core_->set_output_volume(engine_, outputVolume_ ? level : 1.f);
    for (VornelChannel* channel : {channel_, prepared_.handle})
        if (channel)
            core_->channel_set_volume(channel, outputVolume_ ? 1.f : level);
}

// Replaces the current channel with name. The old and prepared channels are taken out and released
// before the open, and the lock is dropped while opening. An abort seen before the open returns
// false. An abort seen after it frees the new channel and leaves the unit without one.
bool TEngineUnit::EngineOpen(const QString& name, const std::atomic<bool>* abort,
                             const lorvane::ReplayGainValues& gain) {
    TRetired previous;
    TRetired prepared;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (abort && abort->load())
            return false;
        cueMode_ = false;
        generation = channelGeneration_;
        prepared = TakePreparedLocked();
        previous = StopLocked(true);
    }
    DisarmEndNotice(generation);
    Release(std::move(prepared));
    Release(std::move(previous));
    ReleaseRetired();
    // Opening a file or a server may take long: the lock stays free meanwhile.
    TStream stream = EngineCreateStream(name, 0, abort);
    TRetired raced;
    {
        std::lock_guard lock(mutex_);
        if (abort && abort->load()) {
            if (stream.handle) // never played, no notice: safe under the lock
                core_->channel_free(stream.handle);
            return false;
        }
        raced = TakeChannelLocked(); // another open finished first; the newest wins
        channel_ = stream.handle;
        urlChannel_ = stream.url;
        modChannel_ = stream.mod;
        if (channel_) {
            // Every new channel gets a fresh generation. Its watch is what the end callback
            // receives, and it lives in watch_ for as long as the channel is current.
            channelGeneration_ = ++generationCounter_;
            watch_ = std::make_unique<TEndWatch>(TEndWatch{this, channelGeneration_});
            core_->channel_set_end_notice(channel_, &TEngineUnit::EndReached, watch_.get());
            core_->channel_info(channel_, &info_);
            if (eqOn_)
                AttachEqualizerLocked(channel_, eqHandles_);
            ApplyVolumeLocked();
            gain_ = gain;
            ApplyGainLocked(channel_, gain_);
        }
    }
    Release(std::move(raced));
    return stream.handle != nullptr;
}

// Opens a CUE track. The open channel is reused only when the new and current entries are
// single-file tracks of the same file; then only the prepared channel is dropped. Otherwise the
// file is opened anew. For a single-file track the channel is paused, put into CUE mode and moved
// to Index01, but not started.
bool TEngineUnit::EngineOpenCue(const TCueStruct& cue, const std::atomic<bool>* abort,
                                const lorvane::ReplayGainValues& gain) {
    bool reopen;
    TRetired prepared;
    {
        std::lock_guard lock(mutex_);
        reopen = !(cue.File_ == cue_.File_ && cue.OneFile && cue_.OneFile && channel_);
        if (!reopen)
            prepared = TakePreparedLocked();
    }
    Release(std::move(prepared));
    if (reopen && !EngineOpen(cue.File_, abort, gain))
        return false;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (!channel_ || (abort && abort->load()))
            return false;
        generation = channelGeneration_;
        if (cue.OneFile) {
            core_->channel_pause(channel_);
            cueMode_ = true;
            core_->channel_set_position(channel_, core_->seconds_to_bytes(channel_, cue.Index01));
        }
        cue_ = cue;
    }
    DisarmEndNotice(generation); // the track before does not end now
    return true;
}

void TEngineUnit::EnginePlay() {
    std::lock_guard lock(mutex_);
    if (!channel_)
        return;
    armedGeneration_ = channelGeneration_; // before play: a very short file may end at once
    core_->channel_play(channel_);
}

// A pause disarms the end notice after unlocking, while a resume re-arms it before play.
void TEngineUnit::EnginePause(bool pause) {
    uint64_t generation;
    bool switched;
    {
        std::lock_guard lock(mutex_);
        if (!channel_)
            return;
        // A pause in the moment between a takeover and its notice pauses the track now heard.
        switched = TakeOverFoundLocked();
        generation = channelGeneration_;
        if (pause) {
            core_->channel_pause(channel_);
        } else {
            armedGeneration_ = generation;
            core_->channel_play(channel_);
        }
    }
    if (pause)
        DisarmEndNotice(generation);
    if (switched)
        NotifySwitch();
}

// A takeover found here is promoted first so the stop applies to the track now heard. The prepared
// channel is dropped in every case.
void TEngineUnit::EngineStop(TStopMode mode) {
    TRetired retired;
    TRetired prepared;
    uint64_t generation;
    bool switched;
    {
        std::lock_guard lock(mutex_);
        switched = TakeOverFoundLocked();
        prepared = TakePreparedLocked();
        generation = channelGeneration_;
        retired = StopLocked(mode == TStopMode::FreeChannel);
    }
    DisarmEndNotice(generation);
    Release(std::move(prepared));
    Release(std::move(retired));
    ReleaseRetired();
    if (switched)
        NotifySwitch();
}

// In CUE mode this is the track's length from the sheet. Otherwise it is the channel length in
// rounded seconds, with a negative length taken as 0.
int TEngineUnit::LengthLocked() const {
    if (cueMode_)
        return cue_.Length;
    if (!channel_)
        return 0;
    const int64_t bytes = std::max<int64_t>(core_->channel_length(channel_), 0);
    return RoundHalfEven(core_->bytes_to_seconds(channel_, bytes));
}

// In CUE mode the position is relative to the track's Index01. Example: 305 s into the file with
// Index01 300 reads as 5.
int TEngineUnit::PositionLocked() const {
    if (!channel_)
        return 0;
    const int seconds = RoundHalfEven(core_->bytes_to_seconds(channel_, core_->channel_position(channel_)));
    return cueMode_ ? RoundHalfEven(seconds - cue_.Index01) : seconds;
}

int TEngineUnit::EngineLength() const {
    std::lock_guard lock(mutex_);
    return LengthLocked();
}

int TEngineUnit::EnginePosition() const {
    std::lock_guard lock(mutex_);
    return PositionLocked();
}

// In CUE mode seconds count from the track's start, so Index01 is added. Example: seeking to 20
// with Index01 300 goes to 320 s in the file.
void TEngineUnit::EngineSeek(int seconds) {
    bool switched;
    {
        std::lock_guard lock(mutex_);
        if (!channel_)
            return;
        // A seek in the moment between a takeover and its notice moves in the track now heard.
        switched = TakeOverFoundLocked();
        const double target = cueMode_ ? seconds + cue_.Index01 : seconds;
        core_->channel_set_position(channel_, core_->seconds_to_bytes(channel_, target));
    }
    if (switched)
        NotifySwitch();
}

// A CUE track is at its end once its rounded position reaches its length. A plain channel is at
// its end only when its byte position equals a known length, so a negative length never counts as
// ended.
bool TEngineUnit::EngineAtEnd() const {
    std::lock_guard lock(mutex_);
    if (!channel_)
        return false;
    if (cueMode_)
        return PositionLocked() >= LengthLocked();
    const int64_t length = core_->channel_length(channel_);
    return length >= 0 && core_->channel_position(channel_) == length;
}

// Average bit rate in kbit/s: the file size in bytes divided by seconds times 125. Example:
// 4,000,000 bytes over 200 s gives 160. A channel with no length gives 0.
int TEngineUnit::EngineBitRate() const {
    std::lock_guard lock(mutex_);
    if (!channel_)
        return 0;
    const double seconds =
        core_->bytes_to_seconds(channel_, std::max<int64_t>(core_->channel_length(channel_), 0));
    if (seconds <= 0)
        return 0;
    return RoundHalfEven(static_cast<double>(core_->channel_file_position(channel_, VORNEL_FILEPOS_END)) /
                         (seconds * 125));
}

int TEngineUnit::EngineFrequency() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(info_.freq);
}

qint64 TEngineUnit::EngineFileSize() const {
    std::lock_guard lock(mutex_);
    return channel_ ? core_->channel_file_position(channel_, VORNEL_FILEPOS_END) : 0;
}

// For a URL channel this is the amount downloaded; for a file it is the whole size.
qint64 TEngineUnit::EngineLoaded() const {
    std::lock_guard lock(mutex_);
    if (!channel_)
        return 0;
    return core_->channel_file_position(channel_, urlChannel_ ? VORNEL_FILEPOS_DOWNLOAD : VORNEL_FILEPOS_END);
}

void TEngineUnit::EngineSetVolume(int value, bool outputVolume) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(value, 0, 100);
    outputVolume_ = outputVolume;
    ApplyVolumeLocked();
}

// Turning on first removes any filters already on either channel, then attaches a fresh set.
// Turning off removes the filters and zeroes every handle, including those of a channel that is
// absent.
void TEngineUnit::EngineEqualizer(bool on) {
    std::lock_guard lock(mutex_);
    if (on) {
        for (auto [channel, handles] :
             {std::pair{channel_, &eqHandles_}, {prepared_.handle, &prepared_.eqHandles}}) {
            if (!channel)
                continue;
            for (uint32_t handle : *handles) // never two sets of filters on one channel
                if (handle)
                    core_->fx_remove(channel, handle);
            AttachEqualizerLocked(channel, *handles);
        }
        eqOn_ = true;
        return;
    }
    for (auto [channel, handles] :
         {std::pair{channel_, &eqHandles_}, {prepared_.handle, &prepared_.eqHandles}}) {
        for (uint32_t& handle : *handles) {
            if (channel && handle)
                core_->fx_remove(channel, handle);
            handle = 0;
        }
    }
    eqOn_ = false;
}

// Bands count from 1, and value is clamped to 0..30 before EqGainFromValue turns it into a gain.
// The gain is stored even while the equalizer is off, so the next attach uses it. A live filter is
// updated by reading its record and changing only the gain.
void TEngineUnit::EngineSetBand(int band, int value) {
    if (band < 1 || band > static_cast<int>(kEqBands.size()))
        return;
    const size_t i = static_cast<size_t>(band - 1);
    std::lock_guard lock(mutex_);
    const float gain = EqGainFromValue(std::clamp(value, 0, 30));
    for (auto [channel, handles] :
         {std::pair{channel_, &eqHandles_}, {prepared_.handle, &prepared_.eqHandles}}) {
        const uint32_t handle = (*handles)[i];
        if (eqOn_ && channel && handle && core_->fx_get_peq(channel, handle, &eqRecord_)) {
            eqRecord_.gain = gain;
            core_->fx_set_peq(channel, handle, &eqRecord_);
        }
    }
    eqGains_[i] = gain;
}

bool TEngineUnit::EqualizerOn() const {
    std::lock_guard lock(mutex_);
    return eqOn_;
}

float TEngineUnit::BandGain(int band) const {
    if (band < 1 || band > static_cast<int>(kEqBands.size()))
        return 0.f;
    std::lock_guard lock(mutex_);
    return eqGains_[static_cast<size_t>(band - 1)];
}

bool TEngineUnit::HasChannel() const {
    std::lock_guard lock(mutex_);
    return channel_ != nullptr;
}

VornelChannel* TEngineUnit::CurrentChannel() const {
    std::lock_guard lock(mutex_);
    return channel_;
}

bool TEngineUnit::CueMode() const {
    std::lock_guard lock(mutex_);
    return cueMode_;
}

bool TEngineUnit::IsUrlChannel() const {
    std::lock_guard lock(mutex_);
    return urlChannel_;
}

bool TEngineUnit::IsModChannel() const {
    std::lock_guard lock(mutex_);
    return modChannel_;
}

// Fills the sample rate, the bit rate (computed as in EngineBitRate) and the length from channel;
// a null channel leaves only the name. With nameRule the name becomes artist, then "- ", then
// title. The artist is the ARTI tag, else the base name before its first dash, else a fixed
// fallback. The title is the TITL tag, else the text after the dash, or the whole base name when
// there is no dash. Example: base name Band-Song with no tags gives Band- Song.
TBaseInfo TEngineUnit::EngineFigures(VornelChannel* channel, bool nameRule, const QString& text) const {
    TBaseInfo info;
    info.Name = text;
    if (!channel)
        return info;
    VornelChannelInfo channelInfo{};
    core_->channel_info(channel, &channelInfo);
    info.SampleRate = static_cast<qint32>(channelInfo.freq);
    const double seconds =
        core_->bytes_to_seconds(channel, std::max<int64_t>(core_->channel_length(channel), 0));
    if (seconds > 0)
        info.BitRate = RoundHalfEven(
            static_cast<double>(core_->channel_file_position(channel, VORNEL_FILEPOS_END)) / (seconds * 125));
    info.Time = RoundHalfEven(seconds);
    if (nameRule) {
        const QString base = ExtractBaseName(text);
        const qsizetype dash = base.indexOf(QLatin1Char('-'));
        const QString before = dash > 0 ? base.left(dash) : QString();
        const QString after = dash >= 0 ? base.mid(dash + 1) : base;
        QString artist = Utf8Tag(core_, channel, "ARTI");
        if (artist.isEmpty())
            artist = before;
        if (artist.isEmpty())
            artist = QStringLiteral("Неизвестный артист ");
        QString title = Utf8Tag(core_, channel, "TITL");
        if (title.isEmpty())
            title = after;
        info.Name = artist + QStringLiteral("- ") + title;
    }
    return info;
}

TBaseInfo TEngineUnit::EngineStreamInfo(bool nameRule, const QString& text) const {
    std::lock_guard lock(mutex_);
    return EngineFigures(channel_, nameRule, text);
}

// A continuation has no channel of its own, so its figures come from the current channel.
TBaseInfo TEngineUnit::EnginePreparedInfo(bool nameRule, const QString& text) const {
    std::lock_guard lock(mutex_);
    return EngineFigures(prepared_.continuation ? channel_ : prepared_.handle, nameRule, text);
}

// Opens name ahead of the current channel. Any earlier prepared channel is unqueued and released
// first. A single-file CUE track that starts where the current one ends becomes a continuation
// with no new channel. Otherwise a new channel is opened without the lock, moved to the cue start
// if needed, given the current equalizer, volume and gain, and queued with channel_set_next so the
// output takes it over at the end. False means nothing new is queued.
bool TEngineUnit::PrepareChannel(const QString& name, const TCueStruct* cue, const std::atomic<bool>* abort,
                                 const lorvane::ReplayGainValues& gain) {
    TRetired previous;
    {
        std::lock_guard lock(mutex_);
        if (!channel_ || (abort && abort->load()))
            return false;
        if (prepared_.handle && !core_->channel_set_next(channel_, nullptr))
            return false; // it took over already
        previous = TakePreparedLocked();
    }
    Release(std::move(previous));
    // Example: with the current track at Index01 120 and Length 200, only a track of the same file
    // at 320 continues it.
    if (cue && cue->OneFile) {
        std::lock_guard lock(mutex_);
        // Only the track that starts where this one ends follows by decoding on; any other (a repeat of
        // this one) starts at its own place on a channel of its own.
        if (cueMode_ && cue->File_ == cue_.File_ && cue->Index01 == cue_.Index01 + cue_.Length &&
            !(abort && abort->load())) {
            prepared_.continuation = true;
            prepared_.cue = *cue;
            prepared_.cueMode = true;
            return true;
        }
    }
    const TStream stream = EngineCreateStream(name, 0, abort);
    if (!stream.handle)
        return false;
    const bool oneFileCue = cue && cue->OneFile;
    if (stream.url ||
        (oneFileCue &&
         !core_->channel_set_position(stream.handle, core_->seconds_to_bytes(stream.handle, cue->Index01)))) {
        core_->channel_free(stream.handle); // a stream is not opened ahead; never played, no notice
        return false;
    }
    TRetired raced;
    {
        std::lock_guard lock(mutex_);
        if (!channel_ || (abort && abort->load())) {
            core_->channel_free(stream.handle);
            return false;
        }
        raced = TakePreparedLocked();
        prepared_.handle = stream.handle;
        // This fresh generation is not armed yet. Only PromoteLocked arms it, once the channel
        // becomes current, so an end of this channel before then sends nothing.
        prepared_.watch = std::make_unique<TEndWatch>(TEndWatch{this, ++generationCounter_});
        core_->channel_set_end_notice(stream.handle, &TEngineUnit::EndReached, prepared_.watch.get());
        core_->channel_info(stream.handle, &prepared_.info);
        prepared_.mod = stream.mod;
        if (cue) {
            prepared_.cue = *cue;
            prepared_.cueMode = oneFileCue;
        }
        if (eqOn_)
            AttachEqualizerLocked(stream.handle, prepared_.eqHandles);
        ApplyVolumeLocked();
        prepared_.gain = gain;
        ApplyGainLocked(stream.handle, gain);
        // If the output will not queue the channel, it is taken back out and freed at once.
        if (!core_->channel_set_next(channel_, stream.handle)) {
            TRetired refused = TakePreparedLocked();
            core_->channel_free(refused.handle); // never played: no notice under way
            return false;
        }
    }
    Release(std::move(raced));
    return true;
}

bool TEngineUnit::EnginePrepare(const QString& name, const std::atomic<bool>* abort,
                                const lorvane::ReplayGainValues& gain) {
    return PrepareChannel(name, nullptr, abort, gain);
}

bool TEngineUnit::EnginePrepareCue(const TCueStruct& cue, const std::atomic<bool>* abort,
                                   const lorvane::ReplayGainValues& gain) {
    return PrepareChannel(cue.File_, &cue, abort, gain);
}

// A continuation is simply cleared. A real prepared channel is released only after it has been
// unqueued, and it stays where it is when unqueuing fails. False also when nothing was prepared.
bool TEngineUnit::EngineDropPrepared() {
    TRetired dropped;
    {
        std::lock_guard lock(mutex_);
        if (prepared_.continuation) {
            prepared_ = TPrepared{};
            return true;
        }
        if (!prepared_.handle)
            return false;
        // Unqueued first: from here the output can no longer hand over to it.
        if (channel_ && !core_->channel_set_next(channel_, nullptr))
            return false;
        dropped = TakePreparedLocked();
    }
    Release(std::move(dropped));
    return true;
}

bool TEngineUnit::HasPrepared() const {
    std::lock_guard lock(mutex_);
    return prepared_.handle || prepared_.continuation;
}

// A continuation only swaps the cue_ bounds. If the output has not taken over yet, the current
// channel is unqueued and stopped and the prepared one is started. If it has taken over, the
// prepared channel is promoted without a play call. Either way the old channel goes to retired_
// and is freed before return.
bool TEngineUnit::EngineStartPrepared() {
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (prepared_.continuation) {
            // The file plays on; only the bounds of the track change.
            cue_ = prepared_.cue;
            prepared_ = TPrepared{};
            return true;
        }
        if (!prepared_.handle)
            return false;
        generation = channelGeneration_;
        const bool tookOver = core_->channel_is_playing(prepared_.handle);
        if (channel_ && !tookOver) {
            core_->channel_set_next(channel_, nullptr);
            core_->channel_stop(channel_);
        }
        PromoteLocked(!tookOver);
    }
    DisarmEndNotice(generation);
    ReleaseRetired();
    return true;
}

// Moves the bounds to another track of the same single file without touching the channel. Returns
// false outside CUE mode or for a different file.
bool TEngineUnit::EngineContinueCue(const TCueStruct& cue) {
    std::lock_guard lock(mutex_);
    if (!channel_ || !cueMode_ || !cue.OneFile || cue.File_ != cue_.File_)
        return false;
    cue_ = cue;
    return true;
}

// Opens a decode-only channel just to read figures, then frees it. Names for which IsLink holds
// get the artist-title rule; the others keep their base name.
TBaseInfo TEngineUnit::EngineFileInfo(const QString& name) const {
    const TStream stream = EngineCreateStream(name, VORNEL_CHANNEL_DECODE);
    TBaseInfo info;
    if (IsLink(name)) {
        info = EngineFigures(stream.handle, true, name);
    } else {
        info = EngineFigures(stream.handle, false, name);
        info.Name = ExtractBaseName(name);
    }
    if (stream.handle)
        core_->channel_free(stream.handle);
    return info;
}

// Reads the six text tags and the figures from a decode-only channel. A file that cannot be opened
// gives an empty tag.
TExtTag TEngineUnit::EngineTagInfo(const QString& file) const {
    const TStream stream = EngineCreateStream(file, VORNEL_CHANNEL_DECODE);
    TExtTag tag;
    if (!stream.handle)
        return tag;
    tag.title = Utf8Tag(core_, stream.handle, "TITL");
    tag.artist = Utf8Tag(core_, stream.handle, "ARTI");
    tag.album = Utf8Tag(core_, stream.handle, "ALBM");
    tag.genre = Utf8Tag(core_, stream.handle, "GNRE");
    tag.year = Utf8Tag(core_, stream.handle, "YEAR");
    tag.comment = Utf8Tag(core_, stream.handle, "CMNT");
    const TBaseInfo figures = EngineFigures(stream.handle, false, file);
    tag.BitRate = figures.BitRate;
    tag.Time = figures.Time;
    tag.SampleRate = figures.SampleRate;
    core_->channel_free(stream.handle);
    return tag;
}
