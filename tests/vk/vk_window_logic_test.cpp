/*
 * Tests the VK window's plain helpers: FastSerchUsers for the friends search, ProfileAddress for
 * profile links, and VkListSaveTarget and VkListSaveName for saving a list. Each takes plain
 * values, so the cases feed inputs and compare the results.
 */
#include "vk/friends_search.h"
#include "vk/vk_list_save.h"
#include "vk/vk_profile_links.h"

#include <gtest/gtest.h>

namespace {

TUserList Users() {
    TUserList users;
    for (auto [uid, name] : {std::pair{"1234", "Ann Lee"}, {"5678", "Bob Ray"}, {"9012", "Ann Moe"}})
        users.push_back(std::make_unique<TUser>(TUser{QString::fromUtf8(uid), QString::fromUtf8(name), {}}));
    return users;
}

} // namespace

TEST(FriendsSearch, FindsByNameOrUidFromTheRightRow) {
    const TUserList users = Users();
    struct Case {
        const char* text;
        int selected;
        bool newSearch;
        int expected;
    } cases[] = {
        {"", 2, false, 0},    // empty text selects row 0
        {"ann", -1, true, 0}, // case does not matter
        {"ANN", 0, false, 2}, // the next match after the selection
        {"ann", 2, false, 2}, // no further match: the selection stays
        {"567", -1, true, 1}, // by uid
        {"zzz", 1, true, 1},  // no match at all
        {"ray", 2, true, 1},  // a new search starts at the top
    };
    // Unless newSearch is set, the search starts after the selected row and returns the selection
    // when nothing further matches; for example, "ANN" from row 0 skips to row 2.
    for (const Case& c : cases)
        EXPECT_EQ(FastSerchUsers(users, QString::fromUtf8(c.text), c.selected, c.newSearch), c.expected)
            << c.text;
    // An empty list gives -1, even for empty text.
    EXPECT_EQ(FastSerchUsers(TUserList(), QString(), -1, true), -1);
}

TEST(ProfileLinks, GroupsAndUsersGetTheirOwnPages) {
    TVkProfileBases bases;
    bases.UserPage = QStringLiteral("https://vk.example/id");
    bases.GroupPage = QStringLiteral("https://vk.example/club");
    // A uid starting with "-" is a group: the minus is dropped and the group base is used, so
    // "-12345" becomes the club base followed by "12345".
    EXPECT_EQ(ProfileAddress(QStringLiteral("-12345"), bases),
              QStringLiteral("https://vk.example/club12345"));
    EXPECT_EQ(ProfileAddress(QStringLiteral("1234"), bases), QStringLiteral("https://vk.example/id1234"));
    EXPECT_EQ(ProfileAddress(QString(), bases), QString());
}

TEST(VkListSave, AppendsTheChosenFormatsExtensionOnce) {
    struct Case {
        const char* chosen;
        int filter;
        const char* path;
        TPlayListFormat format;
    } cases[] = {
        {"/tmp/a", 0, "/tmp/a.vnpl", TPlayListFormat::VNPL},
        {"/tmp/a.VNPL", 0, "/tmp/a.VNPL", TPlayListFormat::VNPL},
        {"/tmp/a", 1, "/tmp/a.m3u", TPlayListFormat::M3U},
        {"/tmp/a.M3u", 1, "/tmp/a.M3u", TPlayListFormat::M3U},
        {"/tmp/a.m3u", 0, "/tmp/a.m3u.vnpl", TPlayListFormat::VNPL},
    };
    for (const Case& c : cases) {
        // The filter index picks the format, 0 for VNPL and 1 for M3U. The extension is added
        // unless the path already ends with it in any letter case, so "a.m3u" under filter 0
        // becomes "a.m3u.vnpl".
        const TVkListSaveTarget target = VkListSaveTarget(QString::fromUtf8(c.chosen), c.filter);
        EXPECT_EQ(target.Path, QString::fromUtf8(c.path));
        EXPECT_EQ(target.Format, c.format);
    }
    TvnPlayList header;
    header.Name = QStringLiteral("Музыка из VK (A/B: C)");
    // "/" and ":" each become a space, so "A/B: C" turns into "A B  C" with two spaces.
    EXPECT_EQ(VkListSaveName(header), QStringLiteral("Музыка из VK (A B  C)"));
}
