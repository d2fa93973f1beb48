#pragma once

#include "playlist/engine_records.h"
#include "playlist/track_data.h"
#include "vk/vk_profile_links.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TVkMusicSession;

// "VK tag": one VK record's fields, its owner's and uploader's profile pages (double click opens
// them), its lyrics and the tags read over its link. Not modal; freed when closed.
class TVKtag_Info : public QDialog {
    Q_OBJECT
public:
    TVKtag_Info(const TTrackData& track, TVkMusicSession& session, const TVkProfileBases& bases,
                std::function<TExtTag(const QString& link)> readTags, QWidget* parent = nullptr);

    QString OwnerAddress() const { return FOwnerAddress; }
    QString UploaderAddress() const { return FUploaderAddress; }
    QLineEdit* OwnerField() const { return FOwner; }
    QLineEdit* UploaderField() const { return FUploader; }
    QPlainTextEdit* LyricsText() const { return FLyrics; }
    QLabel* TagText() const { return FTags; }
    // Opens an address with the desktop's handler (replaceable for tests).
    void SetOpener(std::function<void(const QString&)> open) { FOpen = std::move(open); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTags(const TExtTag& tag);

    QLineEdit* FOwner = nullptr;
    QLineEdit* FUploader = nullptr;
    QPlainTextEdit* FLyrics = nullptr;
    QLabel* FTags = nullptr;
    QLabel* FFileInfo = nullptr;
    QString FOwnerAddress;
    QString FUploaderAddress;
    std::function<void(const QString&)> FOpen;
};
