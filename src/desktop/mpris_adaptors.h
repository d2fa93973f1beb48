/*
 * Two D-Bus adaptors that Qt attaches to an MprisService as children, exposing the MPRIS root and
 * player interfaces once the service object is registered on the bus. Each property getter and
 * slot forwards to the service, except a few constants: the player always quits and raises, keeps
 * no track list, plays at rate 1.0 and always reports that it can control, pause and seek. The
 * service's SeekedUs signal is relayed as the player interface's Seeked signal; change notices for
 * the other properties are sent by the service itself, not by these classes.
 */
#pragma once

#include "desktop/mpris_service.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

// org.mpris.MediaPlayer2
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    // The service becomes the Qt parent, which deletes the adaptor with it; service_ holds the
    // same object, kept typed so the getters and slots can call it.
    explicit MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}
    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Vornel"); }
    QString DesktopEntry() const { return QStringLiteral("vornel"); }
    QStringList SupportedUriSchemes() const {
        return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")};
    }
    // The same list the static MprisService::SupportedMimeTypes builds, computed again on every
    // read of the property.
    QStringList SupportedMimeTypes() const { return MprisService::SupportedMimeTypes(); }
public slots:
    void Raise() { service_->Raise(); }
    void Quit() { service_->Quit(); }

private:
    MprisService* service_;
};

// org.mpris.MediaPlayer2.Player
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
    Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanControl)
    Q_PROPERTY(bool CanSeek READ CanControl)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit MprisPlayerAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {
        // Without this connection clients would not hear of seeks; the position in microseconds
        // passes unchanged into Seeked.
        connect(service, &MprisService::SeekedUs, this, &MprisPlayerAdaptor::Seeked);
    }
    QString PlaybackStatus() const { return service_->PlaybackStatus(); }
    // Also read for MinimumRate and MaximumRate, so both bounds equal the rate and clients are
    // offered no speed control.
    double Rate() const { return 1.0; }
    QVariantMap Metadata() const { return service_->Metadata(); }
    double Volume() const { return service_->Volume(); }
    // The service clamps the value to 0..1 before handing it to the controller as a whole
    // percentage.
    void SetVolume(double volume) { service_->SetVolume(volume); }
    qlonglong Position() const { return service_->Position(); }
    QString LoopStatus() const { return service_->LoopStatus(); }
    void SetLoopStatus(const QString& status) { service_->SetLoopStatus(status); }
    bool Shuffle() const { return service_->Shuffle(); }
    void SetShuffle(bool on) { service_->SetShuffle(on); }
    bool CanGoNext() const { return service_->CanGoNext(); }
    bool CanGoPrevious() const { return service_->CanGoPrevious(); }
    bool CanControl() const { return true; }
    bool CanPlay() const { return service_->CanPlay(); }
public slots:
    void Play() { service_->Play(); }
    void Pause() { service_->Pause(); }
    void PlayPause() { service_->PlayPause(); }
    void Stop() { service_->Stop(); }
    void Next() { service_->Next(); }
    void Previous() { service_->Previous(); }
    void Seek(qlonglong offset) { service_->Seek(offset); }
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
        service_->SetPosition(trackId, position);
    }
    void OpenUri(const QString&) {}
signals:
    void Seeked(qlonglong Position);

private:
    MprisService* service_;
};
