#pragma once

#include "playback/engine_records.h"

class TEngineUnit;
class TLorvaneBinding;

// Figures of the current channel and the tag library's display name for file (its base name when
// the library has no rule for the format). An empty record when file is neither an address nor an
// existing file. lorvane may be null: the base name is used then.
TBaseInfo GetTrackInfo(const TEngineUnit& engine, TLorvaneBinding* lorvane, const QString& file);
