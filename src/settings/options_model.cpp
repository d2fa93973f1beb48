/*
 * Holds the running PlayerOptions and turns each load or edit into signals. Load and Change both
 * end in Apply, which stores the new values and then, for each group of related fields, emits that
 * group's signal either always (a load) or only when some field of the group differs from the
 * values held before. Change first passes the values through Clamped, which bounds every int field
 * to its row's range in the options table. ValuesChanged is emitted last on every call.
 */
#include "settings/options_model.h"

void OptionsModel::Load(const PlayerOptions& values) {
    Apply(values, true);
}

void OptionsModel::Change(const PlayerOptions& values) {
    Apply(Clamped(values), false);
}

PlayerOptions OptionsModel::Clamped(PlayerOptions v) {
    for (const OptionRow& row : OptionRows()) {
        // Only int rows carry a range; bool and text rows are skipped. For example, RunstrSpeed1
        // entered as 60 comes out as 50, the top of its 6..50 range.
        if (const auto* field = std::get_if<int PlayerOptions::*>(&row.member)) {
            int& value = v.*(*field);
            value = qBound(row.minimum, value, row.maximum);
        }
    }
    return v;
}

void OptionsModel::Apply(const PlayerOptions& v, bool all) {
    // The old values are copied before values_ is overwritten, so differs compares against them.
    // values_ must already hold the new values because AlphaEQ, AlphaList and AlphaHint read it
    // while the signals are emitted.
    const PlayerOptions old = values_;
    values_ = v;
    // With all set, every group counts as changed; otherwise a group fires only when one of its
    // fields differs.
    const auto differs = [&](auto member) { return all || old.*member != v.*member; };
    if (differs(&PlayerOptions::AutoMin))
        emit AutoMinimizeChanged(v.AutoMin);
    if (differs(&PlayerOptions::RunstrSpeed1) || differs(&PlayerOptions::RunstrSpeed2))
        emit RunStringSpeedsChanged(v.RunstrSpeed1, v.RunstrSpeed2);
    if (differs(&PlayerOptions::UseTranspMain1) || differs(&PlayerOptions::TranspValMain1) ||
        differs(&PlayerOptions::UseTranspMain2) || differs(&PlayerOptions::TranspValMain2))
        emit MainOpacityChanged();
    if (differs(&PlayerOptions::UseTranspEQ) || differs(&PlayerOptions::TranspvalEQ))
        emit EQOpacityChanged(v.UseTranspEQ, AlphaEQ());
    if (differs(&PlayerOptions::UseTranspPl) || differs(&PlayerOptions::TranspvalPl))
        emit ListOpacityChanged(v.UseTranspPl, AlphaList());
    if (differs(&PlayerOptions::UseSkinHint) || differs(&PlayerOptions::UseTranspHint) ||
        differs(&PlayerOptions::TranspvalHint))
        emit HintChanged(v.UseSkinHint, v.UseTranspHint, AlphaHint());
    if (differs(&PlayerOptions::DoubleSize))
        emit DoubleSizeChanged(v.DoubleSize);
    // The device is the one group with two signals: a load always emits DeviceSelected, while a
    // change emits DeviceChangedByUser, and only when DevUse differs.
    if (all)
        emit DeviceSelected(v.DevUse);
    else if (old.DevUse != v.DevUse)
        emit DeviceChangedByUser(v.DevUse);
    if (differs(&PlayerOptions::BufferSize))
        emit BufferChanged(v.BufferSize);
    if (differs(&PlayerOptions::MinimizeTime))
        emit MinimizeTimeChanged(v.MinimizeTime);
    if (differs(&PlayerOptions::CangeSysVol))
        emit OutputVolumeChanged(v.CangeSysVol);
    if (differs(&PlayerOptions::Autorun))
        emit AutorunChanged(v.Autorun);
    if (differs(&PlayerOptions::top2down))
        emit PlayOrderChanged(v.top2down);
    if (differs(&PlayerOptions::AddNum))
        emit NumberingChanged(v.AddNum);
    if (differs(&PlayerOptions::RandIncBest))
        emit RandIncBestChanged(v.RandIncBest);
    if (differs(&PlayerOptions::LegacyCodePage))
        emit LegacyCodePageChanged(v.LegacyCodePage);
    emit ValuesChanged();
}
