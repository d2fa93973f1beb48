/*
 * Picks the skin pictures for each surface of the main window and cuts them at the held scale,
 * through SkinPicture.
 */
#include "ui/main/main_art.h"

#include "skin/skin.h"

TMainArt::ControlArt TMainArt::Controls(const TSkin& skin) const {
    return {SkinPicture(skin, spMainBack, scale_), SkinPicture(skin, spSlider, scale_),
            SkinPicture(skin, spVolumeSlider, scale_)};
}

TMainArt::HoverArt TMainArt::Hover(const TSkin& skin) const {
    return {SkinPicture(skin, spMainOver, scale_), SkinPicture(skin, spSliderDown, scale_),
            SkinPicture(skin, spVolumeSliderDown, scale_)};
}

QImage TMainArt::Background(const TSkin& skin, TFrmMode mode) const {
    // The mini form falls back to the normal background when the skin has no mini one.
    const bool ownMini = mode == TFrmMode::fmMini && !skin.Image(spMiniBack).isNull();
    return SkinPicture(skin, ownMini ? spMiniBack : spMainBack, scale_);
}

QImage TMainArt::PlayStrip(const TSkin& skin, bool playing) const {
    return SkinPicture(skin, playing ? spPauseStrip : spPlayStrip, scale_);
}

int TMainArt::MiniLeft(const TControlPlace& place) const {
    // A negative MiniLeft means the skin gives none; at zoom 2 and NormLeft 40, the result is 80.
    return (place.MiniLeft >= 0 ? place.MiniLeft : place.NormLeft) * scale_.Zoom;
}
