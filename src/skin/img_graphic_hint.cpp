/*
 * A skinned tooltip window and the application event filter that feeds it. THintInstaller catches
 * ToolTip events and, while the window has a background, hides the standard tooltip and calls
 * ActivateHint with the widget's tooltip text; leave, press, wheel and key events hide the hint.
 * ActivateHint may swap the background for the screen's pixel ratio, sizes and clamps the
 * rectangle with HintRect, stretches the background to that width, and masks the window to the
 * pixels that differ from the composed image's pixel 0, 0.
 */
#include "skin/img_graphic_hint.h"

#include "core/widgets/picture.h"
#include "skin/hint_background.h"
#include "skin/skin_scale.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

QRegion KeyColourRegion(const QImage& image, QRgb key) {
    return RegionFromBitmap(image, key);
}

// The flags and attributes keep the hint from taking focus or activation, and mouse events pass
// through it to the widgets below.
TImgGraphicHintWindow::TImgGraphicHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setEnabled(false);
}

void TImgGraphicHintWindow::SetBackground(const QImage& background) {
    SetBackground(background, {});
}

void TImgGraphicHintWindow::SetBackground(const QImage& background, TBackgroundForRatio forRatio) {
    // RGB32 drops any alpha, so the hint's shape comes only from the key-colour mask.
    FBackground = background.convertToFormat(QImage::Format_RGB32);
    FForRatio = std::move(forRatio);
}

void TImgGraphicHintWindow::SetHintFont(const QFont& font, const QColor& colour) {
    setFont(font);
    FTextColor = colour;
}

void TImgGraphicHintWindow::SetOpacity(int alpha) {
    setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

QRect TImgGraphicHintWindow::HintRect(const QString& text, QPoint at, const QRect& desktop) const {
    // As the standard tooltip measures: the text plus a small margin.
    const QSize textSize = QFontMetrics(font()).size(0, text) + QSize(8, 4);
    const QSize background = LogicalSize(FBackground);
    const int h = background.height();
    // The hint is never narrower than its background and always as tall: with a 120-wide
    // background, a 98-wide text gives 120, and a 148-wide text gives 150.
    const int w = textSize.width() < background.width() ? background.width() : textSize.width() + 2;
    QRect r(at, QSize(w, h));
    // Bottom and right are pulled in first, then left and top, so on a desktop smaller than the
    // hint the top-left corner is the part kept inside.
    if (r.bottom() > desktop.bottom())
        r.moveBottom(desktop.bottom());
    if (r.right() > desktop.right())
        r.moveRight(desktop.right());
    if (r.left() < desktop.left())
        r.moveLeft(desktop.left());
    if (r.top() < desktop.top())
        r.moveTop(desktop.top());
    return r;
}

void TImgGraphicHintWindow::ActivateHint(const QString& text, QPoint at) {
    FText = text;
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    if (FForRatio && screen) {
        const QImage chosen = FForRatio(screen->devicePixelRatio());
        // A chooser that returns a null image leaves the current background in place.
        if (!chosen.isNull())
            FBackground = chosen;
    }
    const QRect r = HintRect(text, at, desktop);
    FComposed = ComposeHintBackground(FBackground, r.width());
    setGeometry(r);
    // The key is read from the composed image, so the mask matches what paintEvent draws.
    setMask(LogicalKeyRegion(FComposed, FComposed.pixel(0, 0)));
    show();
    raise();
    update();
}

void TImgGraphicHintWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, FComposed);
    p.setPen(FTextColor);
    p.setFont(font());
    p.drawText(QRect(5, 0, width() - 5, height()), Qt::AlignLeft | Qt::AlignVCenter, FText);
}

THintInstaller::THintInstaller(TImgGraphicHintWindow* window, QObject* parent)
    : QObject(parent), FWindow(window) {}

bool THintInstaller::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Breaking out lets the event go on to the standard tooltip handling.
        if (!widget || !FWindow || !FWindow->HasBackground())
            break;
        const QString text = widget->toolTip();
        // An empty tooltip hides this hint and consumes the event, so no standard tooltip shows
        // either.
        if (text.isEmpty()) {
            FWindow->hide();
            return true;
        }
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::hideText();
        // Placed a little right of and below the pointer, clear of the cursor.
        FWindow->ActivateHint(text, help->globalPos() + QPoint(2, 18));
        return true;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        if (FWindow && FWindow->isVisible())
            FWindow->hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
