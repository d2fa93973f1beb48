#pragma once

#include "skin/frm_mode.h"
#include "skin/skin_package.h"
#include "skin/skin_scale.h"

#include <QImage>

struct TSkin;

// Which of the skin's pictures the main window shows, at what scale: the zoom the double size asks
// for, the scale at the window's screen, and the part each surface takes. Plain, so that the choice
// is tested without a window; the window only hands the pictures to its controls.
class TMainArt {
public:
    // The pictures the buttons and bars are cut from, at the current scale: their first look...
    struct ControlArt {
        QImage main; // the buttons' and bars' base look
        QImage positionSlider, volumeSlider;
    };
    // ...and the looks under the pointer and when pressed, which the first show does without (a bar's
    // fill is drawn from the hover picture too).
    struct HoverArt {
        QImage over;
        QImage positionSliderDown, volumeSliderDown;
    };

    explicit TMainArt(bool doubleSize = false) { SetDoubleSize(doubleSize); }
    void SetDoubleSize(bool on) { scale_.Zoom = on ? 2 : 1; }
    int Zoom() const { return scale_.Zoom; }
    // The window's screen (1 before it has one); the zoom stays.
    void SetDeviceRatio(qreal ratio) { scale_.DeviceRatio = ratio; }
    const TSkinScale& Scale() const { return scale_; }

    ControlArt Controls(const TSkin& skin) const;
    HoverArt Hover(const TSkin& skin) const;
    // The mini form has a background of its own when the skin has one; else it shows the normal one.
    QImage Background(const TSkin& skin, TFrmMode mode) const;
    // The play button's frames: the pause look while playing, the play look otherwise.
    QImage PlayStrip(const TSkin& skin, bool playing) const;
    // A control's left edge in the mini form, in window pixels: the normal form's where the skin
    // gives the mini form none.
    int MiniLeft(const TControlPlace& place) const;

private:
    TSkinScale scale_;
};
