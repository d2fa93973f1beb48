#pragma once

#include "desktop/cover_cache.h"
#include "desktop/track_tags.h"
#include "playback/player_status.h"
#include "playlist/track_data.h"

#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

#include <functional>

class PlaybackController;

// MPRIS 2 on the session bus (org.mpris.MediaPlayer2.vornel), so that media keys and desktop
// widgets control the player. Commands go through the controller as the buttons do.
class MprisService : public QObject {
    Q_OBJECT
public:
    // The play-order toggles: repeat one (main window), repeat all and random (playlist window).
    struct PlayOrder {
        bool repeatOne = false;
        bool repeatAll = false;
        bool random = false;
        bool operator==(const PlayOrder&) const = default;
    };
    struct Hooks {
        std::function<PTrackData()> currentTrack; // the followed list's played entry, or null
        std::function<void()> raise;
        std::function<void()> quit;
        std::function<PlayOrder()> order;               // the toggles as they stand
        std::function<void(const PlayOrder&)> setOrder; // switches the toggles as a user would
        QString coverFolder;                            // CoverCache's folder; its default when empty
    };

    MprisService(PlaybackController& controller, Hooks hooks, QObject* parent = nullptr);
    ~MprisService() override;
    // False when there is no session bus or the name is taken by another program.
    bool Register();
    QString ServiceName() const { return serviceName_; }

    // What the adaptors report.
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    qlonglong Position() const;
    double Volume() const;
    void SetVolume(double volume);
    bool CanPlay() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    QString LoopStatus() const;
    void SetLoopStatus(const QString& status);
    bool Shuffle() const;
    void SetShuffle(bool on);
    static QStringList SupportedMimeTypes();

    // The toggles changed in a window: clients hear of it once the change has settled.
    void OrderChanged();

    // LoopStatus "None", "Track" (repeat one) or "Playlist" (repeat all) of an order, and the order
    // a LoopStatus asks for (random is left as it is; an unknown name changes nothing).
    static QString LoopStatusOf(const PlayOrder& order);
    static PlayOrder WithLoopStatus(PlayOrder order, const QString& status);

    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offsetUs);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs);
    void Raise();
    void Quit();

    // "artist- title" names split the way the tag library builds them.
    static void SplitDisplayName(const QString& name, QString& artist, QString& title);
    static QString CoverBeside(const QString& audioPath);

signals:
    void SeekedUs(qlonglong positionUs);

private:
    void NotifyChanged(const QVariantMap& properties);
    void NotifyOrder();
    QDBusObjectPath TrackId() const;
    PlayOrder Order() const;
    void ReadTrackTags();

    PlaybackController& controller_;
    Hooks hooks_;
    QString serviceName_;
    bool registered_ = false;
    quint64 trackNumber_ = 0;
    PlayOrder sentOrder_;
    bool orderPending_ = false;
    QString tagsFile_; // the file tags_ was read from
    TrackTags tags_;
    CoverCache covers_;
};
