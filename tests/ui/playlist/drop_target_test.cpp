#include "ui/playlist/window_drop_target.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Sends the drag's enter and drop to the window; true when the drop was accepted.
bool DropOn(QWidget& window, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

} // namespace

TEST(WindowDropTarget, LocalFilesArriveInOrderAfterTheDropOthersAreRefused) {
    QWidget window;
    QList<QStringList> received;
    new WindowDropTarget(window, [&](const QStringList& names) { received << names; });
    EXPECT_TRUE(window.acceptDrops());

    EXPECT_TRUE(DropOn(window, {QUrl::fromLocalFile("/music/b.mp3"), QUrl("http://example.com/x.mp3"),
                                QUrl::fromLocalFile("/music/Альбом")}));
    EXPECT_TRUE(received.isEmpty()); // not while the drag source still waits
    QApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], (QStringList{"/music/b.mp3", "/music/Альбом"}));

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

    EXPECT_FALSE(DropOn(window, {QUrl::fromLocalFile("/music/a.mp3")}));
    QApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());
    refusing = false;
    EXPECT_TRUE(DropOn(window, {QUrl::fromLocalFile("/music/a.mp3")}));
    QApplication::processEvents();
    EXPECT_EQ(received.size(), 1);
}
