/*
 * Builds the skinned ten-band equalizer window: vertical sliders whose released position is sent
 * to the sink inverted (30 minus the position), a power toggle that switches the sink and resends
 * every band, a close button, and a right-click menu of saved styles. Each entry under "Загрузить"
 * finds its style by its current place in that menu, so saving and deleting must keep the style
 * list and the menu in the same order. The skin handed to CallBackSkinLoad supplies all pictures,
 * which ChooseArt cuts again when the double size changes or the TRatioWatch fires.
 */
#include "ui/equalizer/eq_box.h"

#include "core/widgets/window_helpers.h"
#include "settings/options_model.h"
#include "skin/img_button.h"
#include "skin/img_graphic_hint.h"
#include "skin/img_track_bar.h"
#include "skin/ratio_watch.h"
#include "skin/skin.h"
#include "skin/skin_layout.h"
#include "skin/skin_scale.h"
#include "skin/skinned_window.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
// The sliders' range: a position p is sent as 30 - p, so position 0 sends 30 and position 30 sends
// 0.
constexpr int kSliderMax = 30;
}

TEQ_BOX::TEQ_BOX(EqualizerSink& sink, OptionsModel& options, const QString& stylesFolder, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), sink_(sink), options_(options),
      styles_(stylesFolder) {
    setObjectName(QStringLiteral("EQ_BOX"));
    setWindowTitle(QStringLiteral("Эквалайзер"));
    setFixedSize(SkinLayout::EqSize);
    // Bars are stored 0-based, but the sink's bands are numbered from 1.
    for (int i = 0; i < SkinLayout::EqBandCount; ++i) {
        TImgTrackBar* bar = new TImgTrackBar(this);
        bar->setObjectName(QStringLiteral("ImgTrackBar%1").arg(i + 1));
        bar->SetOrientation(trVertical);
        bar->SetMax(kSliderMax);
        bar->SetMaxProg(kSliderMax);
        bar->SetProg2Pos(true);
        bar->SetBackProgress(true);
        bar->SetPosition(SettingsKeys::kEqFlat);
        bar->setToolTip(QStringLiteral("%1 Hz").arg(SkinLayout::EqBandHz[i]));
        const int band = i + 1;
        // Sent only when the mouse is released, not on every step of a drag; a bar left at
        // position 10 sends 20.
        connect(bar, &TImgTrackBar::mouseReleased, this,
                [this, bar, band] { sink_.SetBand(band, kSliderMax - bar->Position()); });
        bars_[i] = bar;
    }
    closeButton_ = new TImgButton(this);
    closeButton_->setObjectName(QStringLiteral("ImgButton1"));
    closeButton_->setToolTip(QStringLiteral("Закрыть"));
    connect(closeButton_, &TImgButton::released, this, &TEQ_BOX::CloseRequested);
    powerButton_ = new TImgButton(this);
    powerButton_->setObjectName(QStringLiteral("ImgButton2"));
    powerButton_->UseAsCheckBox = true;
    powerButton_->setToolTip(QStringLiteral("Включить Эквалайзер"));
    // Checked() is read as it was before this press: a checked toggle is being switched off, an
    // unchecked one on.
    connect(powerButton_, &TImgButton::pressed, this, [this] {
        if (powerButton_->Checked()) {
            powerButton_->setToolTip(QStringLiteral("Включить Эквалайзер"));
            sink_.Equalizer(false);
        } else {
            powerButton_->setToolTip(QStringLiteral("Выключить Эквалайзер"));
            sink_.Equalizer(true);
            // Turning on resends all ten bands so the sink matches the sliders as they stand.
            UpdateEQ();
        }
    });
    connect(&options_, &OptionsModel::EQOpacityChanged, this,
            [this](bool use, int alpha) { setWindowOpacity(use ? alpha / 255.0 : 1.0); });
    styles_.Scan();
    BuildMenu();
    // Controls are placed at the setting's zoom at once, before any skin has arrived.
    zoom_ = options_.Values().DoubleSize ? 2 : 1;
    PlaceControls(zoom_);
    connect(&options_, &OptionsModel::DoubleSizeChanged, this, &TEQ_BOX::SetDoubleSize);
    new TRatioWatch(*this, [this] { ChooseArt(); });
}

void TEQ_BOX::BuildMenu() {
    loadMenu_ = menu_.addMenu(QStringLiteral("Загрузить"));
    QMenu* flat = loadMenu_->addMenu(QStringLiteral("Стандартный"));
    // -1 is ApplyStyle's code for the flat style.
    flat->addAction(QStringLiteral("Открыть"), this, [this] { ApplyStyle(-1); });
    for (int i = 0; i < styles_.Count(); ++i)
        AddStyleEntry(i);
    menu_.addAction(QStringLiteral("Сохранить"), this, [this] { SaveStyle(); });
}

void TEQ_BOX::AddStyleEntry(int index) {
    QMenu* entry = loadMenu_->addMenu(styles_.Caption(index));
    // The entry finds its style by its place under "Загрузить", so deletions keep the others right.
    const auto position = [this, entry] { return loadMenu_->actions().indexOf(entry->menuAction()) - 1; };
    entry->addAction(QStringLiteral("Открыть"), this, [this, position] { ApplyStyle(position()); });
    entry->addAction(QStringLiteral("Удалить"), this, [this, position] { DeleteStyle(position()); });
}

// A negative index loads the flat positions; an index past the list's end does nothing.
void TEQ_BOX::ApplyStyle(int index) {
    if (index < 0) {
        ApplyPositions(EqStyleList::Flat());
        return;
    }
    if (index < styles_.Count())
        ApplyPositions(EqStyleList::Read(styles_.Paths()[index]));
}

void TEQ_BOX::DeleteStyle(int index) {
    // When the list refuses the removal, the menu is left as it was.
    if (!styles_.Remove(index))
        return;
    // Index + 1 skips "Стандартный" to reach this style's menu action.
    QAction* action = loadMenu_->actions().value(index + 1);
    if (action) {
        QMenu* entry = action->menu();
        loadMenu_->removeAction(action);
        // The entry's menu is deleted later, as this call runs from an action inside that same
        // menu.
        if (entry)
            entry->deleteLater();
    }
}

void TEQ_BOX::SaveStyle(const QString& givenName) {
    QString name = givenName;
    // A null name means none was given and the dialog is shown; an empty but non-null name skips
    // the dialog and goes straight to Save.
    if (name.isNull()) {
        bool ok = false;
        name = QInputDialog::getText(this, QStringLiteral("Создание нового стиля"),
                                     QStringLiteral("Введите назания нового стиля"), QLineEdit::Normal,
                                     QStringLiteral("Новый стиль"), &ok);
        if (!ok)
            return;
    }
    // An empty result from Save means nothing was stored, so no menu entry is added.
    if (styles_.Save(name, Positions()).isEmpty())
        return;
    // The new entry is made for the last style in the list.
    AddStyleEntry(styles_.Count() - 1);
}

EqPositions TEQ_BOX::Positions() const {
    EqPositions positions{};
    for (int i = 0; i < SkinLayout::EqBandCount; ++i)
        positions[i] = bars_[i]->Position();
    return positions;
}

void TEQ_BOX::ApplyPositions(const EqPositions& positions) {
    for (int i = 0; i < SkinLayout::EqBandCount; ++i) {
        // A hand-edited file may hold anything; the slider only has 0..30.
        bars_[i]->SetPosition(qBound(0, positions[i], kSliderMax));
        // The clamped position is read back from the bar, so the sink gets what the slider shows.
        sink_.SetBand(i + 1, kSliderMax - bars_[i]->Position());
    }
}

void TEQ_BOX::UpdateEQ() {
    for (int i = 0; i < SkinLayout::EqBandCount; ++i)
        sink_.SetBand(i + 1, kSliderMax - bars_[i]->Position());
}

bool TEQ_BOX::EqualizerOn() const {
    return powerButton_->Checked();
}

void TEQ_BOX::PressToggle() {
    powerButton_->Click(true);
}

void TEQ_BOX::SetKeyHandlers(std::function<bool(QKeyEvent*)> down, std::function<void(QKeyEvent*)> up) {
    keyDown_ = std::move(down);
    keyUp_ = std::move(up);
}

// Scales each layout rectangle by the zoom: at zoom 2, (10, 20, 5, 40) becomes (20, 40, 10, 80).
void TEQ_BOX::PlaceControls(int zoom) {
    const auto zoomed = [zoom](const QRect& r) {
        return QRect(r.left() * zoom, r.top() * zoom, r.width() * zoom, r.height() * zoom);
    };
    for (int i = 0; i < SkinLayout::EqBandCount; ++i)
        bars_[i]->setGeometry(zoomed(SkinLayout::EqBand(i)));
    closeButton_->setGeometry(zoomed(SkinLayout::EqClose));
    powerButton_->setGeometry(zoomed(SkinLayout::EqPower));
}

void TEQ_BOX::SetDoubleSize(bool on) {
    zoom_ = on ? 2 : 1;
    // Without a skin, ChooseArt returns at once, so the new zoom is applied only at the next skin
    // load.
    ChooseArt();
}

void TEQ_BOX::CallBackSkinLoad(const TSkin& skin) {
    // A skin without an equalizer background is ignored, and the art already in use stays.
    if (skin.Image(spEqBack).isNull())
        return;
    skin_ = &skin;
    ChooseArt();
}

// The pictures for the window's scale now; controls are placed first, as pictures are cut there.
void TEQ_BOX::ChooseArt() {
    if (!skin_)
        return;
    const TSkinScale scale = SkinScaleOf(*this, zoom_);
    PlaceControls(scale.Zoom);
    const QImage back = SkinPicture(*skin_, spEqBack, scale);
    const QImage over = SkinPicture(*skin_, spEqOver, scale);
    back_ = back;
    const QSize size = LogicalSize(back);
    // The width always comes from the background; the height comes from the hover picture when the
    // skin has one.
    setFixedSize(size.width(), over.isNull() ? size.height() : LogicalSize(over).height());
    for (TImgTrackBar* bar : bars_) {
        bar->SetMain(back);
        bar->SetOver(over);
        bar->SetSliderNR(SkinPicture(*skin_, spEqSlider, scale));
        bar->SetSliderDW(SkinPicture(*skin_, spEqSliderDown, scale));
    }
    for (TImgButton* button : {closeButton_, powerButton_}) {
        button->SetMain(back);
        button->SetOver(over);
    }
    // The window's shape follows the new background.
    ApplyMask();
    update();
}

void TEQ_BOX::ApplyMask() {
    ApplyKeyColourMask(*this, back_);
}

void TEQ_BOX::paintEvent(QPaintEvent*) {
    PaintSkinnedBackground(*this, back_);
}

void TEQ_BOX::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The mask is set again on each show, after the base class has handled the event.
    ApplyMask();
}

void TEQ_BOX::mousePressEvent(QMouseEvent* event) {
    // A right press starts no drag and is left to the context menu.
    if (event->button() == Qt::RightButton)
        return;
    drag_.Start(event->globalPosition().toPoint());
}

void TEQ_BOX::mouseMoveEvent(QMouseEvent* event) {
    // NoLeaveDeskEQ is read on every move, so a changed setting applies to a drag already under
    // way.
    drag_.MoveTo(event->globalPosition().toPoint(), options_.Values().NoLeaveDeskEQ);
}

void TEQ_BOX::mouseReleaseEvent(QMouseEvent*) {
    drag_.End();
}

void TEQ_BOX::contextMenuEvent(QContextMenuEvent* event) {
    menu_.popup(event->globalPos());
}

void TEQ_BOX::keyPressEvent(QKeyEvent* event) {
    // The handler returns true when it has used the key; otherwise, or with no handler, the base
    // class handles it.
    if (!keyDown_ || !keyDown_(event))
        QWidget::keyPressEvent(event);
}

void TEQ_BOX::keyReleaseEvent(QKeyEvent* event) {
    // The release always reaches the base class too, whether or not a handler is set.
    if (keyUp_)
        keyUp_(event);
    QWidget::keyReleaseEvent(event);
}
