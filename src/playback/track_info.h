#pragma once

#include "playlist/engine_records.h"

#include <atomic>
#include <optional>

class TEngineUnit;
class TLorvaneBinding;

// Figures of the current channel and the tag library's display name for file (its base name when
// the library has no rule for the format). An empty record when file is neither an address nor an
// existing file. lorvane may be null: the base name is used then. prepared: of the channel opened
// in advance to follow the current one.
TBaseInfo GetTrackInfo(const TEngineUnit& engine, TLorvaneBinding* lorvane, const QString& file,
                       bool prepared = false);

// What opening the local file would give GetTrackInfo, read without touching the current channel:
// from the file's own headers where the engine's figures follow from them exactly (MPEG layer III
// with a frame count or at a constant rate, FLAC, Ogg Vorbis), else through a decoding channel of
// its own. nullopt when the file cannot be played. abort (may be null) ends a slow probe early.
std::optional<TBaseInfo> ReadFileTrackInfo(const TEngineUnit& engine, TLorvaneBinding* lorvane,
                                           const QString& file, const std::atomic<bool>* abort = nullptr);

// The engine's figures of file computed from its headers alone, for the formats named above; nullopt
// for any other file (the engine's probe then has to decode it). Name is left empty.
std::optional<TBaseInfo> ReadHeaderFigures(const QString& file);
