#include "ui/main/main_art.h"

#include "skin/skin.h"

TMainArt::ControlArt TMainArt::Controls(const TSkin& skin) const {
    ControlArt art;
    art.main = SkinPicture(skin, spMainBack, scale_);
    art.over = SkinPicture(skin, spMainOver, scale_);
    art.position = {art.main, art.over, SkinPicture(skin, spSlider, scale_),
                    SkinPicture(skin, spSliderDown, scale_)};
    art.volume = {art.main, art.over, SkinPicture(skin, spVolumeSlider, scale_),
                  SkinPicture(skin, spVolumeSliderDown, scale_)};
    return art;
}

QImage TMainArt::Background(const TSkin& skin, TFrmMode mode) const {
    const bool ownMini = mode == TFrmMode::fmMini && !skin.Image(spMiniBack).isNull();
    return SkinPicture(skin, ownMini ? spMiniBack : spMainBack, scale_);
}

QImage TMainArt::PlayStrip(const TSkin& skin, bool playing) const {
    return SkinPicture(skin, playing ? spPauseStrip : spPlayStrip, scale_);
}

int TMainArt::MiniLeft(const TControlPlace& place) const {
    return (place.MiniLeft >= 0 ? place.MiniLeft : place.NormLeft) * scale_.Zoom;
}
