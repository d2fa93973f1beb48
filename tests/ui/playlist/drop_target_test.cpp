/*
 * Checks WindowDropTarget, which makes a widget accept drags and passes the local file paths of a
 * drop to a callback. DropOn sends a synthetic drag-enter and drop the way Qt delivers them. The
 * tests then run the event loop, because the paths reach the callback only afterwards. Non-file
 * URLs are filtered out, an optional predicate can refuse every drop, and mime data made by the
 * app's own drag-out is refused.
 */
#include "ui/playlist/window_drop_target.h"

#include "skin/reorder_drag.h"
#include "support/test_files.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Sends the drag's enter and drop to the window; true when the drop was accepted.
bool DropOn(QWidget& window, const QMimeData& mime) {
    // Qt delivers a drop only after an accepted drag-enter, so a refused enter ends here with
    // false.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

// Wraps plain URLs in mime data, the form a file manager's drag takes.
bool DropOn(QWidget& window, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    return DropOn(window, mime);
}

} // namespace

TEST(WindowDropTarget, LocalFilesArriveInOrderAfterTheDropOthersAreRefused) {
    QWidget window;
    QList<QStringList> received;
    new WindowDropTarget(window, [&](const QStringList& names) { received << names; });
    EXPECT_TRUE(window.acceptDrops());

    // The http link is dropped from the list, but the drop is still accepted because local files
    // remain. The non-ASCII folder path passes unchanged.
    EXPECT_TRUE(DropOn(window, {QUrl::fromLocalFile("/music/b.mp3"), QUrl("http://example.com/x.mp3"),
                                QUrl::fromLocalFile("/music/Альбом")}));
    // The callback is not called within the drop event itself; processEvents below lets it
    // through.
    EXPECT_TRUE(received.isEmpty()); // not while the drag source still waits
    QApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], (QStringList{"/music/b.mp3", "/music/Альбом"}));

    // A drop with no local file at all is refused and delivers nothing.
    EXPECT_FALSE(DropOn(window, {QUrl("http://example.com/only-a-link.mp3")}));
    QApplication::processEvents();
    EXPECT_EQ(received.size(), 1);
}

TEST(WindowDropTarget, RefusesEverythingWhileTheWindowSaysSo) {
    QWidget window;
    bool refusing = true;
    QList<QStringList> received;
    new WindowDropTarget(
        window, [&](const QStringList& names) { received << names; }, [&] { return refusing; });

    // While the predicate returns true the enter is refused; it is read again on each drag, so
    // clearing the flag lets the next drop through.
    EXPECT_FALSE(DropOn(window, {QUrl::fromLocalFile("/music/a.mp3")}));
    QApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());
    refusing = false;
    EXPECT_TRUE(DropOn(window, {QUrl::fromLocalFile("/music/a.mp3")}));
    QApplication::processEvents();
    EXPECT_EQ(received.size(), 1);
}

TEST(WindowDropTarget, ATrackDraggedOutOfOurOwnListIsRefusedAFileManagersCopyIsNot) {
    const TScratch scratch;
    const QString path = scratch.Write(QStringLiteral("song.mp3"), QByteArray("ID3"));
    TTrackData track;
    track.filename = path;
    // Builds the mime data that the app's own drag out of a playlist would carry for this track.
    const std::unique_ptr<QMimeData> own = MakeDragOutData(track);
    ASSERT_TRUE(own);

    QWidget window;
    QList<QStringList> received;
    new WindowDropTarget(window, [&](const QStringList& names) { received << names; });
    // The app's own drag is refused, yet the same URLs alone are accepted. So the refusal rests on
    // something in the mime data beyond its URLs.
    EXPECT_FALSE(DropOn(window, *own));
    // The same file offered by a file manager: plain file URLs.
    EXPECT_TRUE(DropOn(window, own->urls()));
    QApplication::processEvents();
    EXPECT_EQ(received, (QList<QStringList>{{path}}));
}
