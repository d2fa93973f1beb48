/*
 * Parses a Standard MIDI file, unwrapped first from a RIFF RMID container when it has one, into a
 * tempo map and an end tick, and converts between ticks and seconds. Parse copies out the SMF
 * bytes, and ParseSmf walks each MTrk chunk with ByteView, a reader that returns zero and sets a
 * flag past the end, collecting tempo events and the largest tick any track reaches. The tempo
 * changes are sorted so both conversions can walk them from the default tempo; SMPTE division uses
 * a fixed seconds-per-tick instead.
 */
#include "engine/midi/smf_timing.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kDefaultTempo = 500000; // 120 beats per minute
// Tracks beyond 1024 are not read, and tempo events beyond 1 << 20 are dropped.
constexpr size_t kMaxTracks = 1024;
constexpr size_t kMaxTempoChanges = 1 << 20;

// A clamping reader: reads past the end give zero and mark the view as failed.
class ByteView {
public:
    ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Failed() const { return failed_; }
    size_t Left() const { return size_ - pos_; }
    size_t Pos() const { return pos_; }
    uint8_t U8() {
        if (pos_ >= size_) {
            failed_ = true;
            return 0;
        }
        return data_[pos_++];
    }
    uint8_t Peek() const { return pos_ < size_ ? data_[pos_] : 0; }
    uint32_t Be(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | U8();
        return v;
    }
    // Big-endian groups of seven bits, with the top bit marking that another byte follows; e.g.
    // 0x81 0x00 gives 128. Four bytes at most, so 28 bits.
    uint32_t Vlq() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = U8();
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80))
                return v;
        }
        failed_ = true; // more than four bytes is not a valid quantity
        return v;
    }
    void Skip(size_t n) {
        if (n > Left()) {
            failed_ = true;
            pos_ = size_;
            return;
        }
        pos_ += n;
    }
    bool Tag(const char* four) {
        if (Left() < 4 || std::memcmp(data_ + pos_, four, 4) != 0)
            return false;
        pos_ += 4;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};

uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
} // namespace

bool SmfTiming::Parse(const std::vector<uint8_t>& bytes) {
    smf_.clear();
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "RMID", 4) == 0) {
        // RIFF MIDI: find the "data" chunk among the RIFF chunks.
        size_t at = 12;
        // RIFF chunks are padded to an even length, hence (len & 1) in the step; a data length
        // past the end is cut to the bytes present, and with no data chunk smf_ stays empty and
        // ParseSmf fails.
        while (at + 8 <= bytes.size()) {
            const uint32_t len = Le32(bytes.data() + at + 4);
            if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
                const size_t take = std::min<size_t>(len, bytes.size() - at - 8);
                smf_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + take));
                break;
            }
            at += 8 + static_cast<size_t>(len) + (len & 1);
        }
    } else {
        smf_ = bytes;
    }
    return ParseSmf();
}

bool SmfTiming::ParseSmf() {
    tempo_.clear();
    endTick_ = 0;
    division_ = 96;
    smpteSecondsPerTick_ = 0;
    ByteView view(smf_.data(), smf_.size());
    if (!view.Tag("MThd"))
        return false;
    const uint32_t headerLen = view.Be(4);
    if (headerLen < 6)
        return false;
    view.Be(2); // format
    const uint32_t tracks = view.Be(2);
    const uint16_t division = static_cast<uint16_t>(view.Be(2));
    view.Skip(headerLen - 6);
    if (view.Failed() || division == 0)
        return false;
    // With the top bit set, the high byte is the negated frame rate and the low byte the ticks per
    // frame; e.g. 0xE728 gives 25 fps and 40 ticks, so 1/1000 s per tick.
    if (division & 0x8000) {
        const int fps = -static_cast<int8_t>(division >> 8);
        const int ticksPerFrame = division & 0xff;
        if (fps <= 0 || ticksPerFrame == 0)
            return false;
        // 29 stands for 29.97 drop-frame time code.
        smpteSecondsPerTick_ = 1.0 / ((fps == 29 ? 29.97 : fps) * ticksPerFrame);
    }
    division_ = division;
    size_t parsed = 0;
    while (parsed < std::min<size_t>(tracks, kMaxTracks) && view.Left() >= 8) {
        if (!view.Tag("MTrk")) {
            view.Skip(4);
            view.Skip(view.Be(4)); // an unknown chunk, skipped as the standard asks
            continue;
        }
        const uint32_t len = view.Be(4);
        const size_t start = view.Pos();
        const size_t end = start + std::min<size_t>(len, view.Left());
        int64_t tick = 0;
        uint8_t running = 0;
        while (view.Pos() < end && !view.Failed()) {
            tick += view.Vlq();
            uint8_t status = view.Peek();
            if (status & 0x80)
                view.U8();
            else
                status = running; // running status: the byte is data
            if (status == 0xff) {
                const uint8_t type = view.U8();
                const uint32_t metaLen = view.Vlq();
                if (type == 0x51 && metaLen == 3) {
                    const uint32_t micros = view.Be(3);
                    if (micros > 0 && tempo_.size() < kMaxTempoChanges)
                        tempo_.push_back({tick, micros});
                } else {
                    view.Skip(metaLen);
                }
                if (type == 0x2f)
                    break;
            } else if (status == 0xf0 || status == 0xf7) {
                view.Skip(view.Vlq());
            } else if (status >= 0x80) {
                running = status;
                const uint8_t kind = status & 0xf0;
                // Program change (0xC0) and channel pressure (0xD0) carry one data byte, other
                // channel messages two; under running status no byte was consumed yet, so the skip
                // covers all the data.
                view.Skip(kind == 0xc0 || kind == 0xd0 ? 1 : 2);
            } else {
                return false; // data with no status before it
            }
        }
        endTick_ = std::max(endTick_, tick);
        // A fresh view placed at the track's declared end resumes after each track, whether it
        // reached 0x2f, overran or failed, and clears the failed flag.
        view = ByteView(smf_.data(), smf_.size());
        view.Skip(end);
        ++parsed;
    }
    // Tempo changes arrive track by track; the stable sort keeps file order among changes at the
    // same tick, and the last of those is the one in force.
    std::stable_sort(tempo_.begin(), tempo_.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    return parsed > 0;
}

double SmfTiming::TickToSeconds(int64_t tick) const {
    if (smpteSecondsPerTick_ > 0)
        return static_cast<double>(tick) * smpteSecondsPerTick_;
    double seconds = 0;
    int64_t at = 0;
    uint32_t tempo = kDefaultTempo;
    // Each span costs ticks × microseconds per quarter / 1e6 / division; e.g. division 96 with
    // 500000 until tick 96 and then 250000 puts tick 192 at 0.5 + 0.25 = 0.75 s.
    for (const TempoChange& change : tempo_) {
        if (change.tick >= tick)
            break;
        seconds += static_cast<double>(change.tick - at) * tempo / 1e6 / division_;
        at = change.tick;
        tempo = change.microsPerQuarter;
    }
    return seconds + static_cast<double>(tick - at) * tempo / 1e6 / division_;
}

int64_t SmfTiming::SecondsToTick(double target) const {
    if (target <= 0)
        return 0;
    if (smpteSecondsPerTick_ > 0)
        return static_cast<int64_t>(target / smpteSecondsPerTick_);
    double seconds = 0;
    int64_t at = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& change : tempo_) {
        const double span = static_cast<double>(change.tick - at) * tempo / 1e6 / division_;
        // Stops at the change whose span would reach the target and converts the rest at the tempo
        // then in force; e.g. 0.5 s at division 96 and the default tempo gives tick 96.
        if (seconds + span >= target)
            break;
        seconds += span;
        at = change.tick;
        tempo = change.microsPerQuarter;
    }
    return at + static_cast<int64_t>((target - seconds) * 1e6 * division_ / tempo);
}
