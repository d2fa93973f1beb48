#include "vk_window_fixture.h"

#include "ui/vk/fit_name.h"
#include "ui/vk/img_friends_list.h"
#include "vk/vk_music_session.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using nlohmann::json;

namespace {

std::string PngBase64(QColor frame, QColor inside) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(frame);
    for (int y = 6; y < 44; ++y)
        for (int x = 6; x < 44; ++x)
            image.setPixelColor(x, y, inside);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64().toStdString();
}

} // namespace

TEST(FitName, ShortensOnlyWhatDoesNotFit) {
    QFont bold;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QString shortName = QStringLiteral("Ann Lee");
    const QString longName = QString(300, u'Ж');
    const int rowWidth = 200, photo = 38;
    EXPECT_EQ(FitName(shortName, rowWidth, photo), shortName);
    const QString fitted = FitName(longName, rowWidth, photo);
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("...")));
    EXPECT_LE(metrics.horizontalAdvance(fitted.chopped(3)), rowWidth - photo - 37);
    // Cut three characters at a time.
    EXPECT_EQ((longName.size() - (fitted.size() - 3)) % 3, 0);
    // Too narrow for anything: stops below four characters.
    EXPECT_LT(FitName(longName, 10, 0).size(), 4 + 3);
}

TEST_F(VkWindowTest, PhotosArriveAfterTheListAndAreCutToTheirInside) {
    ASSERT_TRUE(
        fake.Setup({{"users",
                     {{"1234", {{"first_name", "Ann"}, {"last_name", "Lee"}, {"photo", "/photos/ann.png"}}},
                      {"5678", {{"first_name", "Bob"}, {"last_name", std::string(300, 'R')}, {"photo", ""}}},
                      {"9012", {{"first_name", "Cid"}, {"last_name", "Moe"}, {"photo", "/photos/cid.png"}}}}},
                    {"photo_b64", {{"ann.png", PngBase64(Qt::white, Qt::red)}}}}));
    QSignalSpy arrived(&window->Session(), &TVkMusicSession::PhotoArrived);
    window->resize(780, 540);
    window->show();
    OpenWindow();
    TImgFriendsList* friends = window->FriendsList();
    ASSERT_EQ(friends->Count(), 3);
    // Ann's picture and Cid's "picture" (bytes that are no image) both arrive as files.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.count() == 2; }, 10000));
    EXPECT_TRUE(QFile::exists(home.path() + "/Cache/ann.png"));
    EXPECT_TRUE(friends->GetItem_(1)->photo.isEmpty()); // Bob has none

    const QImage shot = friends->grab().toImage();
    // Row 0 shows the photo's red inside at its left edge, not its white frame.
    EXPECT_EQ(shot.pixelColor(2, friends->RowHeight() / 2), QColor(Qt::red));
    // The long name is shortened; rows without a readable photo still paint their names.
    EXPECT_TRUE(friends->ShownName(1).endsWith(QStringLiteral("...")));
    EXPECT_EQ(friends->ShownName(2), QStringLiteral("Cid Moe"));

    // A second opening finds the cached photo without asking for it again.
    fake.ClearRequests();
    OpenWindow();
    bool askedAgain = false;
    for (const auto& request : fake.Requests())
        askedAgain |= request.value("path", "") == "/photos/ann.png";
    EXPECT_FALSE(askedAgain);
    EXPECT_EQ(window->Session().Friends()[0]->photo, home.path() + "/Cache/ann.png");
}

TEST_F(VkWindowTest, FriendsQuickSearchSelectsMatches) {
    OpenWindow();
    TImgFriendsList* friends = window->FriendsList();
    friends->FastSerch(QStringLiteral("cid"), true);
    EXPECT_EQ(friends->ItemIndex(), 2);
    friends->FastSerch(QStringLiteral("o"), true); // "Bob"
    EXPECT_EQ(friends->ItemIndex(), 1);
    friends->FastSerch(QStringLiteral("o"), false); // "Cid Moe"
    EXPECT_EQ(friends->ItemIndex(), 2);
    friends->FastSerch(QString(), true);
    EXPECT_EQ(friends->ItemIndex(), 0);
}
