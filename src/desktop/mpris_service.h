#pragma once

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
    struct Hooks {
        std::function<PTrackData()> currentTrack; // the followed list's played entry, or null
        std::function<void()> raise;
        std::function<void()> quit;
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
    QDBusObjectPath TrackId() const;

    PlaybackController& controller_;
    Hooks hooks_;
    QString serviceName_;
    bool registered_ = false;
    quint64 trackNumber_ = 0;
};
