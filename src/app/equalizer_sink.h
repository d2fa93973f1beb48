#pragma once

#include "playback/engine_unit.h"
#include "ui/equalizer/eq_box.h"

// The equalizer window's bands go to the engine unit once it exists.
class AppEqualizerSink : public EqualizerSink {
public:
    TEngineUnit* unit = nullptr;
    void Equalizer(bool on) override {
        if (unit)
            unit->EngineEqualizer(on);
    }
    void SetBand(int band, int value) override {
        if (unit)
            unit->EngineSetBand(band, value);
    }
};
