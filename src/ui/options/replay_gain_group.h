#pragma once

class OptionBinder;
class QGroupBox;

// "Выравнивание громкости (ReplayGain)" on the playback page: the mode, the pre-amplification of
// tagged files and the gain of files without values, bound to RGMode, RGPreamp and
// RGPreampUntagged.
QGroupBox* MakeReplayGainGroup(OptionBinder& binder);
