#pragma once

#include "settings/eq_styles.h"
#include "skin/skinned_window.h"

#include <QMenu>
#include <QWidget>

#include <array>
#include <functional>

class OptionsModel;
class TImgButton;
class TImgTrackBar;
struct TSkin;

// Where the equalizer window sends its bands (the engine unit in the player).
class EqualizerSink {
public:
    virtual ~EqualizerSink() = default;
    virtual void Equalizer(bool on) = 0;
    virtual void SetBand(int band, int value) = 0; // band 1..10, value 0..30 = 30 - slider position
};

// The ten-band equalizer window with its on/off toggle, close button and styles menu.
class TEQ_BOX : public QWidget {
    Q_OBJECT
public:
    TEQ_BOX(EqualizerSink& sink, OptionsModel& options, const QString& stylesFolder,
            QWidget* parent = nullptr);

    void CallBackSkinLoad(const TSkin& skin);
    // Twice the size, drawn from the 2x art.
    void SetDoubleSize(bool on);
    // Sends all ten bands in order.
    void UpdateEQ();

    EqPositions Positions() const;
    // Sets the sliders and sends each band (a style or the settings' Eq_Pos).
    void ApplyPositions(const EqPositions& positions);
    bool EqualizerOn() const;
    // A full press of the on/off toggle.
    void PressToggle();

    EqStyleList& Styles() { return styles_; }
    QMenu* StylesMenu() { return &menu_; }
    // Menu commands, public for the menu and for tests.
    void ApplyStyle(int index); // -1: "Стандартный"
    void DeleteStyle(int index);
    // "Сохранить": asks for a name unless one is given.
    void SaveStyle(const QString& name = QString());

    // Key presses go to the main window's keyboard handling.
    void SetKeyHandlers(std::function<bool(QKeyEvent*)> down, std::function<void(QKeyEvent*)> up);

signals:
    void CloseRequested(); // presses the main window's equalizer toggle

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void BuildMenu();
    void AddStyleEntry(int index);
    void ApplyMask();
    void ChooseArt();
    void PlaceControls(int zoom);

    EqualizerSink& sink_;
    OptionsModel& options_;
    EqStyleList styles_;
    std::array<TImgTrackBar*, 10> bars_{};
    TImgButton* closeButton_ = nullptr; // ImgButton1
    TImgButton* powerButton_ = nullptr; // ImgButton2
    QImage back_;
    const TSkin* skin_ = nullptr;
    int zoom_ = 1;
    QMenu menu_;
    QMenu* loadMenu_ = nullptr;
    TSkinnedWindowDrag drag_{*this};
    std::function<bool(QKeyEvent*)> keyDown_;
    std::function<void(QKeyEvent*)> keyUp_;
};
