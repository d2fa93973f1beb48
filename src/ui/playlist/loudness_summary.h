#pragma once

#include "ui/playlist/loudness_job.h"

#include <QString>

#include <vector>

// The few lines the progress window ends with: how many files got their values, which failed and
// why, and how many rows were left out; in the interface's words.
QString LoudnessSummary(const std::vector<TLoudnessFileResult>& results, bool cancelled, int skipped);
