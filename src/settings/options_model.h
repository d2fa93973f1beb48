#pragma once

#include "settings/player_settings.h"

#include <QObject>

// The Options values while the player runs. Loading or changing a value runs its effect at once
// through the signals below (the windows, engine and desktop integration listen); values without
// an effect are only kept for the parts that read them when they need them.
class OptionsModel : public QObject {
    Q_OBJECT
public:
    explicit OptionsModel(QObject* parent = nullptr) : QObject(parent) {}

    const PlayerOptions& Values() const { return values_; }

    // Every effect runs, in the order the options load gives (device before buffer, hint
    // transparency through the hint kind).
    void Load(const PlayerOptions& values);
    // Only the effects of values that differ run; the device is not reopened by a change (it takes
    // effect at the next start). Values out of their controls' ranges are clamped first.
    void Change(const PlayerOptions& values);
    // The ranges of the options table, which the options window offers too; a value typed or edited
    // outside them is pulled in.
    static PlayerOptions Clamped(PlayerOptions values);

    int AlphaNorm() const { return OpacityFromPercent(values_.TranspValMain1); }
    int AlphaMini() const { return OpacityFromPercent(values_.TranspValMain2); }
    int AlphaEQ() const { return OpacityFromPercent(values_.TranspvalEQ); }
    int AlphaList() const { return OpacityFromPercent(values_.TranspvalPl); }
    int AlphaHint() const { return OpacityFromPercent(values_.TranspvalHint); }

signals:
    void AutoMinimizeChanged(bool on);
    void RunStringSpeedsChanged(int normal, int mini);
    void MainOpacityChanged();
    void EQOpacityChanged(bool use, int alpha);
    void ListOpacityChanged(bool use, int alpha);
    void HintChanged(bool useSkinHint, bool useTransparency, int alpha);
    void DoubleSizeChanged(bool on);
    void DeviceSelected(int devUse);
    void DeviceChangedByUser(int devUse);
    void BufferChanged(int milliseconds);
    void MinimizeTimeChanged(int milliseconds);
    void OutputVolumeChanged(bool on);
    void AutorunChanged(bool on);
    void PlayOrderChanged(bool top2down);
    void NumberingChanged(bool on);
    void RandIncBestChanged(bool on);
    void LegacyCodePageChanged(const QString& name);
    // After every load or change, once all effects ran: for views and for values read on demand.
    void ValuesChanged();

private:
    void Apply(const PlayerOptions& values, bool all);
    PlayerOptions values_;
};
