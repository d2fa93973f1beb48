/*
 * Bridges the playback controller to the MPRIS D-Bus interfaces: the adaptors call into this
 * class, which turns their calls into the same controller presses the buttons make and answers
 * their property reads from the controller and the hooks. Controller signals for status, track
 * start, volume and seek become PropertiesChanged or Seeked signals. The play-order toggles live
 * outside and are read and switched through the order and setOrder hooks, with sentOrder_
 * remembering what clients were last told. Register() must succeed before any change signal is
 * sent. Positions and lengths come from the controller in whole seconds and go out in
 * microseconds.
 */
#include "desktop/mpris_service.h"

#include "core/name_helpers.h"
#include "desktop/file_types.h"
#include "desktop/mpris_adaptors.h"
#include "playback/playback_controller.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimer>
#include <QUrl>

namespace {
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
constexpr qlonglong kUsPerSecond = 1000000;
} // namespace

MprisService::MprisService(PlaybackController& controller, Hooks hooks, QObject* parent)
    : QObject(parent), controller_(controller), hooks_(std::move(hooks)), covers_(hooks_.coverFolder) {
    // Both adaptors take this object as parent; registerObject exports child adaptors by default,
    // so they must exist before Register().
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    // Starting from the current toggles means the first NotifyOrder reports only a real change.
    sentOrder_ = Order();
    connect(&controller_, &PlaybackController::StatusChanged, this, [this] {
        NotifyChanged({{QStringLiteral("PlaybackStatus"), PlaybackStatus()}});
    });
    connect(&controller_, &PlaybackController::TrackStarted, this, [this] {
        // A new id per start lets SetPosition reject positions meant for an earlier track.
        ++trackNumber_;
        ReadTrackTags();
        NotifyChanged({{QStringLiteral("Metadata"), Metadata()},
                       {QStringLiteral("CanPlay"), CanPlay()},
                       {QStringLiteral("CanGoNext"), CanGoNext()},
                       {QStringLiteral("CanGoPrevious"), CanGoPrevious()}});
    });
    connect(&controller_, &PlaybackController::VolumeChanged, this, [this] {
        NotifyChanged({{QStringLiteral("Volume"), Volume()}});
    });
    connect(&controller_, &PlaybackController::Seeked, this,
            [this](int seconds) { emit SeekedUs(seconds * kUsPerSecond); });
}

MprisService::~MprisService() {
    if (registered_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(kObjectPath);
        bus.unregisterService(serviceName_);
    }
}

bool MprisService::Register() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    serviceName_ = QStringLiteral("org.mpris.MediaPlayer2.vornel");
    // A second player folder runs its own instance: it takes a name of its own, as MPRIS allows.
    if (bus.interface()->isServiceRegistered(serviceName_))
        serviceName_ += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    // The object is registered before the name and removed again if the name is refused, so
    // registered_ is set only when both hold.
    if (!bus.registerObject(kObjectPath, this))
        return false;
    if (!bus.registerService(serviceName_)) {
        bus.unregisterObject(kObjectPath);
        return false;
    }
    registered_ = true;
    return true;
}

QString MprisService::PlaybackStatus() const {
    switch (controller_.Status()) {
    case TplayerStatus::Play:
        return QStringLiteral("Playing");
    case TplayerStatus::Pause:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

void MprisService::SplitDisplayName(const QString& name, QString& artist, QString& title) {
    // "Band - Song": "- " is found at 5, artist is "Band" and title is the text from 7, "Song". A
    // name that starts with "- " or has none is all title.
    const qsizetype dash = name.indexOf(QStringLiteral("- "));
    if (dash <= 0) {
        artist.clear();
        title = name.trimmed();
        return;
    }
    artist = name.left(dash).trimmed();
    title = name.mid(dash + 2).trimmed();
}

QString MprisService::CoverBeside(const QString& audioPath) {
    // A path IsLink accepts gets no cover.
    if (IsLink(audioPath))
        return QString();
    const QString folder = QFileInfo(audioPath).absolutePath();
    // The first existing name in this fixed order wins; when none exists the result is an empty
    // string.
    for (const char* name :
         {"cover.jpg", "cover.png", "folder.jpg", "folder.png", "front.jpg", "front.png"}) {
        const QString candidate = folder + u'/' + QLatin1String(name);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

QDBusObjectPath MprisService::TrackId() const {
    return QDBusObjectPath(QStringLiteral("/org/vornel/track/%1").arg(trackNumber_));
}

void MprisService::ReadTrackTags() {
    const PTrackData track = hooks_.currentTrack ? hooks_.currentTrack() : nullptr;
    const QString file = track ? track->filename : QString();
    // Re-reading is skipped for the same file, but an empty name always passes and leaves tags_
    // empty, since ReadTrackTags gives empty tags for a path that is not a file.
    if (file == tagsFile_ && !file.isEmpty())
        return;
    tagsFile_ = file;
    // A CUE track's file holds the whole disc: its pictures still are the album's.
    tags_ = ::ReadTrackTags(file);
    covers_.Use(tags_.cover, tags_.coverMimeType);
    // The bytes live on in the cache file; the copy in memory is not needed.
    tags_.cover.clear();
}

QVariantMap MprisService::Metadata() const {
    QVariantMap map;
    const PTrackData track = hooks_.currentTrack ? hooks_.currentTrack() : nullptr;
    // No track, or stopped while RunPlay() is false, gives only the NoTrack id that MPRIS reserves
    // for no current track.
    if (!track || (controller_.Status() == TplayerStatus::Stop && !controller_.RunPlay())) {
        map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral(
                                                        "/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return map;
    }
    QString artist, title;
    SplitDisplayName(track->Name, artist, title);
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(TrackId()));
    // Trlen() is in seconds: 215 gives 215000000.
    map.insert(QStringLiteral("mpris:length"), qlonglong(controller_.Trlen()) * kUsPerSecond);
    map.insert(QStringLiteral("xesam:title"), title);
    if (!artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{artist});
    const bool link = IsLink(track->filename);
    map.insert(QStringLiteral("xesam:url"),
               link ? track->filename : QUrl::fromLocalFile(track->filename).toString());
    // Tags of another file than the one read last (the list moved on without a start) are not shown.
    if (track->filename == tagsFile_) {
        if (!tags_.album.isEmpty())
            map.insert(QStringLiteral("xesam:album"), tags_.album);
        if (!tags_.albumArtist.isEmpty())
            map.insert(QStringLiteral("xesam:albumArtist"), QStringList{tags_.albumArtist});
        if (tags_.trackNumber > 0)
            map.insert(QStringLiteral("xesam:trackNumber"), tags_.trackNumber);
    }
    const QString embedded = track->filename == tagsFile_ ? covers_.Current() : QString();
    // An embedded cover from the cache is preferred; a picture file beside the audio is the
    // fallback.
    const QString cover = embedded.isEmpty() ? CoverBeside(track->filename) : embedded;
    if (!cover.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(cover).toString());
    return map;
}

qlonglong MprisService::Position() const {
    return qlonglong(controller_.Elapsed()) * kUsPerSecond;
}

double MprisService::Volume() const {
    // Controller volume 75 reads as 0.75, the inverse of SetVolume's scaling.
    return controller_.Volume() / 100.0;
}

void MprisService::SetVolume(double volume) {
    // 0.456 becomes 46; a value outside 0..1, such as 1.3, is clamped first and becomes 100.
    controller_.SetVolume(qRound(qBound(0.0, volume, 1.0) * 100));
}

bool MprisService::CanPlay() const {
    return controller_.CurList() && controller_.CurList()->Count() > 0;
}

bool MprisService::CanGoNext() const {
    // Next and previous wrap around the list, as the buttons do: any other entry is reachable.
    const FollowedList* list = controller_.CurList();
    if (!list || list->Count() == 0)
        return false;
    // Any list of two or more counts, as does one entry whose played index is not 0; a single
    // entry at index 0 gives false.
    return list->Count() > 1 || list->PlayedIndex() != 0;
}

bool MprisService::CanGoPrevious() const {
    return CanGoNext();
}

MprisService::PlayOrder MprisService::Order() const {
    return hooks_.order ? hooks_.order() : PlayOrder{};
}

QString MprisService::LoopStatusOf(const PlayOrder& order) {
    if (order.repeatOne)
        return QStringLiteral("Track");
    return order.repeatAll ? QStringLiteral("Playlist") : QStringLiteral("None");
}

MprisService::PlayOrder MprisService::WithLoopStatus(PlayOrder order, const QString& status) {
    // "Track" leaves repeatAll as it is; LoopStatusOf checks repeatOne first, so repeatAll plus
    // "Track" reads back as "Track".
    if (status == QLatin1String("Track")) {
        order.repeatOne = true;
    } else if (status == QLatin1String("Playlist")) {
        order.repeatOne = false;
        order.repeatAll = true;
    } else if (status == QLatin1String("None")) {
        order.repeatOne = false;
        order.repeatAll = false;
    }
    return order;
}

QString MprisService::LoopStatus() const {
    return LoopStatusOf(Order());
}

void MprisService::SetLoopStatus(const QString& status) {
    const PlayOrder wanted = WithLoopStatus(Order(), status);
    // setOrder is called only for a real change; NotifyOrder then reports whatever Order() now
    // differs in from what clients were told, so with no hook nothing changes.
    if (hooks_.setOrder && !(wanted == Order()))
        hooks_.setOrder(wanted);
    NotifyOrder();
}

bool MprisService::Shuffle() const {
    return Order().random;
}

void MprisService::SetShuffle(bool on) {
    PlayOrder wanted = Order();
    wanted.random = on;
    if (hooks_.setOrder && !(wanted == Order()))
        hooks_.setOrder(wanted);
    NotifyOrder();
}

QStringList MprisService::SupportedMimeTypes() {
    QStringList mimeTypes = PlayerMimeTypes();
    // An extension the shared database gives to several types (".m3u": audio/x-mpegurl and
    // application/vnd.apple.mpegurl) is opened by us under each of them.
    const QMimeDatabase db;
    for (const PlayerFileType& type : PlayerFileTypes()) {
        // mimeTypesForFileName matches on the name alone, so "file." plus the extension yields
        // every type bound to it; contains() keeps each name once.
        for (const QMimeType& other : db.mimeTypesForFileName(QStringLiteral("file.") + type.ext)) {
            if (!mimeTypes.contains(other.name()))
                mimeTypes.append(other.name());
        }
    }
    return mimeTypes;
}

void MprisService::OrderChanged() {
    // A window's toggle may switch only after the handler that told us: read it on the next turn.
    if (orderPending_)
        return;
    // Further calls before the timer fires are folded into this one NotifyOrder.
    orderPending_ = true;
    QTimer::singleShot(0, this, [this] {
        orderPending_ = false;
        NotifyOrder();
    });
}

void MprisService::NotifyOrder() {
    const PlayOrder order = Order();
    if (order == sentOrder_)
        return;
    QVariantMap changed;
    // Loop status is compared by name: switching repeatAll while repeatOne stays on changes the
    // order but not "Track", so only sentOrder_ is updated and no signal goes out.
    if (LoopStatusOf(order) != LoopStatusOf(sentOrder_))
        changed.insert(QStringLiteral("LoopStatus"), LoopStatusOf(order));
    if (order.random != sentOrder_.random)
        changed.insert(QStringLiteral("Shuffle"), order.random);
    sentOrder_ = order;
    if (!changed.isEmpty())
        NotifyChanged(changed);
}

void MprisService::Play() {
    // Stopped with nothing to play returns, as PlayPause does; otherwise one play press starts
    // from stop or resumes from pause, and none is made while already playing.
    if (controller_.Status() == TplayerStatus::Stop && !CanPlay())
        return;
    if (controller_.Status() != TplayerStatus::Play)
        controller_.FullPlayPress();
}

void MprisService::Pause() {
    // The same press toggles, so it is made only while playing; paused or stopped stays as it is.
    if (controller_.Status() == TplayerStatus::Play)
        controller_.FullPlayPress();
}

void MprisService::PlayPause() {
    // Stopped with an empty list would open the add-files dialog: a media key should not.
    if (controller_.Status() == TplayerStatus::Stop && !CanPlay())
        return;
    controller_.FullPlayPress();
}

void MprisService::Stop() {
    controller_.DoStop();
}
void MprisService::Next() {
    controller_.PressNext(true);
}
void MprisService::Previous() {
    controller_.PressPrevious(true);
}

void MprisService::Seek(qlonglong offsetUs) {
    const qlonglong target = Position() + offsetUs;
    // At 10 s with offset 5000000 on a 12 s track, the target 15000000 reaches the end, so the
    // next track starts instead of seeking.
    if (target >= qlonglong(controller_.Trlen()) * kUsPerSecond) {
        Next();
        return;
    }
    // A target before the start seeks to 0; division drops the part below a whole second, so
    // 3999999 µs seeks to 3 s.
    controller_.SeekTo(static_cast<int>(qMax<qlonglong>(0, target) / kUsPerSecond));
}

void MprisService::SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs) {
    // Ignored when the id is not the current track's or the position lies outside 0..length, both
    // ends included.
    if (trackId != TrackId() || positionUs < 0 || positionUs > qlonglong(controller_.Trlen()) * kUsPerSecond)
        return;
    controller_.SeekTo(static_cast<int>(positionUs / kUsPerSecond));
}

void MprisService::Raise() {
    if (hooks_.raise)
        hooks_.raise();
}

void MprisService::Quit() {
    if (hooks_.quit)
        hooks_.quit();
}

void MprisService::NotifyChanged(const QVariantMap& properties) {
    // Nothing is sent before Register() has succeeded.
    if (!registered_)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface name, the changed values and an empty list of
    // invalidated names.
    signal << kPlayerInterface << properties << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
