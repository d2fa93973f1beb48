/*
 * Turns skin-drawn tooltips on and off by adding or removing an application-wide event filter that
 * feeds one owned hint window. installed_ tracks whether the filter is in place, so it is added
 * and removed at most once per change and removed on destruction. SkinLoaded gives the window the
 * skin's hint background, a way to rebuild it for any ratio, and the hint font.
 */
#include "ui/main/skinned_hints.h"

#include "skin/img_graphic_hint.h"
#include "skin/skin.h"
#include "skin/skin_scale.h"

#include <QApplication>

SkinnedHints::SkinnedHints(QObject* parent)
    : QObject(parent), window_(std::make_unique<TImgGraphicHintWindow>()),
      installer_(std::make_unique<THintInstaller>(window_.get())) {}

// The filter is removed only if Apply left it installed.
SkinnedHints::~SkinnedHints() {
    if (installed_)
        qApp->removeEventFilter(installer_.get());
}

void SkinnedHints::Apply(bool useSkinHint, bool useTransparency, int alpha) {
    // Opacity is updated on every call, even when the hint kind does not change.
    window_->SetOpacity(useTransparency ? alpha : 255);
    // An unchanged kind returns here, so the filter is never added twice.
    if (useSkinHint == installed_)
        return;
    if (useSkinHint)
        qApp->installEventFilter(installer_.get());
    else
        qApp->removeEventFilter(installer_.get());
    installed_ = useSkinHint;
    // A skinned hint still showing is hidden once the filter is gone.
    if (!installed_)
        window_->hide();
}

void SkinnedHints::SkinLoaded(const TSkin& skin) {
    // The lambda captures its own copies of the hint picture and the hi-res flag, so it can
    // rebuild the background for any later ratio.
    window_->SetBackground(skin.HintBack, [base = skin.HintBack, hiRes = skin.HiRes](qreal ratio) {
        return SkinPicture(base, hiRes, spHintBack, TSkinScale{ratio, 1});
    });
    window_->SetHintFont(MakeSkinFont(skin.Fonts.Hnt), SkinFontColor(skin.Fonts.Hnt));
}
