/*
 * Works out the look of a form from the options, the skin and the window's current place, so the
 * window only applies the result.
 */
#include "ui/main/main_form.h"

#include "skin/skin.h"
#include "skin/skin_scale.h"
#include "ui/main/main_art.h"

TMainFormLook TMainForm::Look(TFrmMode mode, const TSkin* skin, const TMainArt& art,
                              const TMainFormWindow& window) const {
    TMainFormLook look;
    if (skin)
        look.background = art.Background(*skin, mode);
    // Without a background, the window keeps its current width.
    const int width = look.background.isNull() ? window.width : LogicalSize(look.background).width();
    look.left = Left(mode, window, width);
    look.runStringInterval = RunStringInterval(mode);
    look.opacity = Opacity(mode);
    if (skin) {
        look.placed = true;
        for (int control = 0; control < SkinControlCount; ++control)
            look.places[control] = FormPlace(skin->Header.Places[control], mode, art.Zoom());
    }
    return look;
}

int TMainForm::RunStringInterval(TFrmMode mode) const {
    return mode == TFrmMode::fmMini ? options_.runStringSpeedMini : options_.runStringSpeedNormal;
}

qreal TMainForm::Opacity(TFrmMode mode) const {
    const bool mini = mode == TFrmMode::fmMini;
    const bool translucent = mini ? options_.translucentMini : options_.translucentNormal;
    // At alpha 128 with translucency on, the opacity is about 0.5; with translucency off it is 1.
    return translucent ? (mini ? options_.alphaMini : options_.alphaNormal) / 255.0 : 1.0;
}

int TMainForm::Left(TFrmMode mode, const TMainFormWindow& window, int newWidth) {
    if (mode == TFrmMode::fmNormal)
        return window.normalLeft;
    // Measured from the work area's own edges, so a panel on the left does not tip the choice.
    const QRect& area = window.workArea;
    // With the work area spanning x 0..1919 and a window at left 1500, width 300, narrowing to
    // 100: 120 pixels free on the right is less than 1500 on the left, so the left becomes 1700
    // and the right edge stays at 1800.
    if (area.right() + 1 - window.width - window.left < window.left - area.left())
        return window.left + window.width - newWidth;
    return window.left;
}
