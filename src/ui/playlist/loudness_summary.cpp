/*
 * Turns a finished scan's per-file results into the few lines the loudness window ends with. These
 * are a cancel notice, the count of written files against all results, the failed files named with
 * a reason, and the count of rows left out. Cancelled files count neither as written nor as
 * failures, yet they still count in the total.
 */
#include "ui/playlist/loudness_summary.h"

#include <QFileInfo>

namespace {

// At most this many failed files are named one by one; the rest are counted.
constexpr int kListedFailures = 10;

// Wording for one failed outcome. Written and Cancelled get an empty string, and the loop below
// never asks for them.
QString Reason(const TLoudnessFileResult& result) {
    switch (result.outcome) {
    case TLoudnessOutcome::MeasureFailed:
        return QStringLiteral("не удалось прочитать звук");
    case TLoudnessOutcome::Silent:
        return QStringLiteral("тишина, измерять нечего");
    case TLoudnessOutcome::NoTagForFormat:
        return QStringLiteral("формат не хранит теги ReplayGain");
    case TLoudnessOutcome::WriteFailed:
        return QStringLiteral("не удалось записать теги");
    case TLoudnessOutcome::Written:
    case TLoudnessOutcome::Cancelled:
        break;
    }
    return {};
}

} // namespace

QString LoudnessSummary(const std::vector<TLoudnessFileResult>& results, bool cancelled, int skipped) {
    int written = 0;
    QStringList failures;
    for (const TLoudnessFileResult& result : results) {
        if (result.outcome == TLoudnessOutcome::Written)
            ++written;
        else if (result.outcome != TLoudnessOutcome::Cancelled)
            failures << QStringLiteral("%1 — %2").arg(QFileInfo(result.path).fileName(), Reason(result));
    }
    QStringList lines;
    if (cancelled)
        lines << QStringLiteral("Расчёт отменён.");
    lines << QStringLiteral("Записано файлов: %1 из %2.").arg(written).arg(results.size());
    if (!failures.isEmpty()) {
        lines << QStringLiteral("Не удалось: %1").arg(failures.size());
        // With 25 failures, the first 10 are listed by file name and the next line reads "... и
        // ещё 15".
        lines << failures.mid(0, kListedFailures);
        if (failures.size() > kListedFailures)
            lines << QStringLiteral("... и ещё %1").arg(failures.size() - kListedFailures);
    }
    if (skipped > 0)
        lines << QStringLiteral("Пропущено записей не с диска (потоки, VK, CD): %1").arg(skipped);
    return lines.join(u'\n');
}
