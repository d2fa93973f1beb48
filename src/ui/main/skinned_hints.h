#pragma once

#include <QObject>

#include <memory>

class THintInstaller;
class TImgGraphicHintWindow;
struct TSkin;

// The application's tooltips drawn from the skin while "Использовать из скина" is on; otherwise
// the standard tooltip stays in charge.
class SkinnedHints : public QObject {
    Q_OBJECT
public:
    explicit SkinnedHints(QObject* parent = nullptr);
    ~SkinnedHints() override;

    // The hint kind and its opacity (255 when transparency is off).
    void Apply(bool useSkinHint, bool useTransparency, int alpha);
    // The hint background and font of a newly loaded skin.
    void SkinLoaded(const TSkin& skin);

    bool Installed() const { return installed_; }
    TImgGraphicHintWindow& Window() const { return *window_; }

private:
    std::unique_ptr<TImgGraphicHintWindow> window_;
    std::unique_ptr<THintInstaller> installer_;
    bool installed_ = false;
};
