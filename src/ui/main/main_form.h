#pragma once

#include "skin/control_place.h"
#include "skin/frm_mode.h"
#include "skin/skin_package.h"

#include <QImage>
#include <QRect>

#include <array>
#include <optional>

class TMainArt;
struct TSkin;

// The settings that differ between the two forms.
struct TMainFormOptions {
    int runStringSpeedNormal = 28;
    int runStringSpeedMini = 24;
    bool translucentNormal = false;
    bool translucentMini = false;
    int alphaNormal = 255; // 0..255
    int alphaMini = 255;
};

// Where the window stands when a form is chosen.
struct TMainFormWindow {
    int left = 0;
    int width = 0;
    int normalLeft = 0; // the normal form's left edge, which it returns to
    QRect workArea;
};

// Everything the main window changes when it takes a form.
struct TMainFormLook {
    QImage background; // null without a skin: the window keeps its size
    int left = 0;
    int runStringInterval = 0;
    qreal opacity = 1;
    bool placed = false; // false without a skin: the controls stay where they are
    std::array<TFormPlace, SkinControlCount> places{};
};

// The switch between the main window's normal and mini form, worked out without a window: the window
// only applies what it returns.
class TMainForm {
public:
    explicit TMainForm(const TMainFormOptions& options) : options_(options) {}

    // skin may be null (no skin applied yet).
    TMainFormLook Look(TFrmMode mode, const TSkin* skin, const TMainArt& art,
                       const TMainFormWindow& window) const;

    int RunStringInterval(TFrmMode mode) const;
    qreal Opacity(TFrmMode mode) const;

    // The normal form goes back to its own left edge. The mini form keeps the left edge, unless the
    // window stands nearer the work area's right edge than its left: then it keeps its right edge, so
    // that it narrows towards the nearer side.
    static int Left(TFrmMode mode, const TMainFormWindow& window, int newWidth);

private:
    TMainFormOptions options_;
};
