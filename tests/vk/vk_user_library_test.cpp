/*
 * Tests TVkUserLibrary and TVkSignIn against the session fixture. Library lines take the form
 * "<uid;name>", and ParseLine and FormatLine convert between them and TUser. Build puts the
 * signed-in user first and then the file's lines in order, and Save writes the entries back as
 * CRLF lines. The sign-in test walks each login result and the message it maps to.
 */
#include "support/file_io.h"
#include "vk/vk_sign_in.h"
#include "vk/vk_user_library.h"
#include "vk_session_fixture.h"

#include <QDir>
#include <QFile>

namespace {} // namespace

TEST(VkUserLibraryLines, ParseAndFormat) {
    struct Case {
        QString line;
        QString uid;
        QString name;
    };
    // A missing closing mark still yields the rest as the name; a line without the opening mark,
    // or "<;>", yields empty fields.
    const Case cases[] = {
        {"<1234;Ann Lee>", "1234", "Ann Lee"},
        {"<77;Имя Фамилия>", "77", "Имя Фамилия"},
        {"<5;no closing mark", "5", "no closing mark"},
        {"missing marks", "", ""},
        {"<;>", "", ""},
    };
    for (const Case& c : cases) {
        const TUser user = TVkUserLibrary::ParseLine(c.line);
        EXPECT_EQ(user.uid, c.uid) << c.line.toStdString();
        EXPECT_EQ(user.Name, c.name) << c.line.toStdString();
    }
    EXPECT_EQ(TVkUserLibrary::FormatLine(TUser{"1234", "Ann Lee", {}}), QStringLiteral("<1234;Ann Lee>"));
}

TEST_F(VkSessionTest, UserLibraryStartsWithTheSignedInUserAndRoundTripsItsFile) {
    const QString path = QDir(home.path()).filePath("VK_Lib.Vlb");
    TVkUserLibrary notSignedIn;
    // Without a sign-in Build adds no one, so the library stays empty.
    notSignedIn.Build(*requests, netvora, path);
    EXPECT_TRUE(notSignedIn.IsEmpty());

    SignIn();
    WriteAll(path, "<5678;Bob Ray>\r\n<1234;Ann Lee>\r\nbroken line\r\n");
    TVkUserLibrary library;
    library.Build(*requests, netvora, path);
    // Four entries: the signed-in user first, then all three file lines in order, including the
    // file's own copy of that user and the broken line.
    ASSERT_EQ(library.Count(), 4);
    EXPECT_EQ(library.User(0).uid, QStringLiteral("1234"));
    EXPECT_EQ(library.User(0).Name, QStringLiteral("Ann Lee"));
    EXPECT_EQ(library.User(1).Name, QStringLiteral("Bob Ray"));
    EXPECT_TRUE(library.User(3).uid.isEmpty()); // kept, with empty fields

    // Index 0, the signed-in user, cannot be removed; removing index 3 a second time fails because
    // it is past the end.
    EXPECT_FALSE(library.Remove(0)); // the signed-in user stays
    EXPECT_TRUE(library.Remove(3));
    EXPECT_FALSE(library.Remove(3));
    // Save writes the entries from index 1 on, so the signed-in user never reaches the file.
    ASSERT_TRUE(library.Save(path));
    EXPECT_EQ(ReadAll(path), QByteArray("<5678;Bob Ray>\r\n<1234;Ann Lee>\r\n"));

    // With only the signed-in user left the file keeps its last saved state.
    library.Remove(1);
    // Both removals use index 1 because the list shifts down: first the user 5678 goes, then the
    // file's copy of the signed-in user.
    library.Remove(1);
    ASSERT_EQ(library.Count(), 1);
    // With only the signed-in user left, Save still reports success but leaves the file as it was.
    EXPECT_TRUE(library.Save(path));
    EXPECT_EQ(ReadAll(path), QByteArray("<5678;Bob Ray>\r\n<1234;Ann Lee>\r\n"));
}

TEST_F(VkSessionTest, SignInReportsEachLoginResult) {
    TVkSignIn signIn(netvora);
    ASSERT_TRUE(signIn.EnsureInitialized());
    // Nothing saved and nothing typed: refused without asking the server.
    EXPECT_EQ(signIn.SignInWithoutSender(), NETVORA_LOGIN_WRONG_PASSWORD);
    EXPECT_EQ(signIn.SignIn("ann@example.com", "wrong"), NETVORA_LOGIN_WRONG_PASSWORD);
    EXPECT_FALSE(netvora.IsLoggedIn());
    EXPECT_EQ(signIn.SignIn("ann@example.com", "s3cret pass"), NETVORA_LOGIN_OK);
    EXPECT_TRUE(netvora.IsLoggedIn());
    // A successful sign-in stores the login, which is what lets SignInWithoutSender succeed
    // afterwards.
    EXPECT_EQ(signIn.SavedLogin(), QStringLiteral("ann@example.com"));
    // The saved sign-in serves the next start without credentials.
    EXPECT_EQ(signIn.SignInWithoutSender(), NETVORA_LOGIN_OK);

    EXPECT_EQ(TVkSignIn::MessageFor(NETVORA_LOGIN_NO_CONNECTION),
              QStringLiteral("Отсутствует интернет соединение"));
    EXPECT_EQ(TVkSignIn::MessageFor(NETVORA_LOGIN_ACCESS_ERROR), QStringLiteral("Ошибка доступа"));
    EXPECT_EQ(TVkSignIn::MessageFor(NETVORA_LOGIN_WRONG_PASSWORD),
              QStringLiteral("Не верный логи или пароль"));
    EXPECT_TRUE(TVkSignIn::MessageFor(NETVORA_LOGIN_OK).isEmpty());
    // The OK code and an unknown code such as 7 both map to empty text.
    EXPECT_TRUE(TVkSignIn::MessageFor(7).isEmpty());
}
