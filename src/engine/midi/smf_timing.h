#pragma once

#include <cstdint>
#include <vector>

// The timing of a Standard MIDI File (MIDI 1.0 "Standard MIDI Files" 1.0): its tempo map and its
// length, so that a synthesiser's tick clock can be turned into seconds and back.
class SmfTiming {
public:
    // Parses SMF bytes, or an RIFF "RMID" file whose "data" chunk holds them. False when the bytes
    // are not a MIDI file.
    bool Parse(const std::vector<uint8_t>& bytes);
    double LengthSeconds() const { return TickToSeconds(endTick_); }
    int64_t EndTick() const { return endTick_; }
    double TickToSeconds(int64_t tick) const;
    int64_t SecondsToTick(double seconds) const;
    // The SMF bytes themselves (the data chunk of an RMID file).
    const std::vector<uint8_t>& SmfBytes() const { return smf_; }

private:
    struct TempoChange {
        int64_t tick;
        uint32_t microsPerQuarter;
    };
    bool ParseSmf();

    std::vector<uint8_t> smf_;
    std::vector<TempoChange> tempo_;
    uint16_t division_ = 96;
    double smpteSecondsPerTick_ = 0; // > 0 for SMPTE time division
    int64_t endTick_ = 0;
};
