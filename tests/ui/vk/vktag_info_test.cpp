/*
 * Tests the track information window opened by ShowTrackInfo. While a window is open, a second
 * call returns the same one. The owner and uploader ids become profile addresses, and the lyrics
 * come from the fake's entry for id 110. The injected tag reader is called once with the track's
 * link, and its tag fills the tag text. A double click on the owner field goes through the opener
 * set with SetOpener. Closing the window frees it.
 */
#include "vk_window_fixture.h"

#include "ui/vk/vktag_info.h"
#include "vk/vk_music_session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

TEST_F(VkWindowTest, TrackInformationShowsAddressesLyricsAndTags) {
    TTrackData track;
    track.VKFlag = true;
    track.OrigName = QStringLiteral("Bob- A");
    track.aid = QStringLiteral("11");
    // A negative owner id becomes a club address (club12345), while the positive uploader id
    // becomes an id address (id5678).
    track.owner_id = QStringLiteral("-12345");
    track.Uploader_id = QStringLiteral("5678");
    track.lyrics_id = QStringLiteral("110");
    track.filename = QStringLiteral("http://cs1.vk.com/u5678/audio/a.mp3");
    TVkProfileBases bases;
    QStringList readLinks;
    TExtTag tag;
    tag.title = QStringLiteral("A");
    tag.SampleRate = 44100;
    tag.Time = 200;
    tag.BitRate = 320;
    window->SetProfileBases(bases);
    window->SetTagReader([&readLinks, tag](const QString& link) {
        readLinks << link;
        return tag;
    });
    auto* info = qobject_cast<TVKtag_Info*>(window->ShowTrackInfo(track));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(window->ShowTrackInfo(track), info); // one at a time
    EXPECT_EQ(info->windowTitle(), QStringLiteral("VK tag"));
    EXPECT_EQ(info->OwnerAddress(), QStringLiteral("https://vk.com/club12345"));
    EXPECT_EQ(info->UploaderAddress(), QStringLiteral("https://vk.com/id5678"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(info->LyricsText()->toPlainText(), QStringLiteral("line a\nline b"));
    EXPECT_EQ(readLinks, QStringList{track.filename});
    EXPECT_TRUE(info->TagText()->text().contains(QStringLiteral("Title: A")));

    QStringList opened;
    info->SetOpener([&opened](const QString& address) { opened << address; });
    QTest::mouseDClick(info->OwnerField(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://vk.com/club12345")});

    QPointer<QWidget> guard(info);
    info->close();
    QTest::qWait(20);
    // Deletion is deferred, so posted deferred-delete events are delivered explicitly before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()); // freed when closed
}
