/*
 * Tests the file-name helpers: display and base names for a path or URL, blanking of characters
 * forbidden in file names, truncation that keeps surrogate pairs whole, zero-padded number
 * prefixes, and picking a free name in a folder. It also tests FindFiles, the recursive search by
 * extension mask, on real trees in temporary folders. Those tests check which entries are found,
 * in what order, that a link loop is not followed again, and how often the yield callback runs.
 */
#include "core/name_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Creates an empty file. A failure to open it is recorded as a fatal test failure, and the file
// closes when QFile leaves scope.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(NameHelpers, DisplayAndBaseNames) {
    struct Case {
        QString path;
        QString display;
        QString base;
    };
    // The display name is the last path part, and for a bare host with a port it is the port. The
    // base name drops only the last extension, so .hidden has an empty base and a dot in a folder
    // name is ignored. "" and "/" give empty.
    const Case cases[] = {
        {"/music/Band - Song.mp3", "Band - Song.mp3", "Band - Song"},
        {"http://example.com/audio/track.mp3", "track.mp3", "track"},
        {"http://radio.example.com:8000", "8000", "8000"},
        {"http://a.b:8000", "8000", "8000"},
        {"https://example.com/stream", "stream", "stream"},
        {"song", "song", "song"},
        {"/music/.hidden", ".hidden", ""},
        {"/music/archive.tar.gz", "archive.tar.gz", "archive.tar"},
        {"/music/dir.v2/noext", "noext", "noext"},
        {QString::fromUtf8("/музыка/Жук.flac"), QString::fromUtf8("Жук.flac"), QString::fromUtf8("Жук")},
        {QString::fromUtf8("/音楽/曲\xF0\x9F\x8E\xB5.ogg"), QString::fromUtf8("曲\xF0\x9F\x8E\xB5.ogg"),
         QString::fromUtf8("曲\xF0\x9F\x8E\xB5")},
        {"", "", ""},
        {"/", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractDisplayName(c.path), c.display) << c.path.toStdString();
        EXPECT_EQ(ExtractBaseName(c.path), c.base) << c.path.toStdString();
    }
}

TEST(NameHelpers, SafeFileNameBlanksForbiddenCharacters) {
    EXPECT_EQ(SafeFileName(QStringLiteral("AC/DC: Why?")), QStringLiteral("AC DC  Why "));
    EXPECT_EQ(SafeFileName(QStringLiteral("a\\b*c\"d<e>f|g\nh")), QStringLiteral("a b c d e f g h"));
    EXPECT_EQ(SafeFileName(QString::fromUtf8("Жук\xF0\x9F\x8E\xB5")),
              QString::fromUtf8("Жук\xF0\x9F\x8E\xB5"));
    EXPECT_EQ(SafeFileName(QStringLiteral("..")), QStringLiteral(".."));
}

// The limit counts UTF-16 units. A cut that would fall between the halves of a surrogate pair
// drops the whole pair, so "a" plus a four-byte character gives "a" at 2 and everything at 3. A
// zero or negative limit gives an empty string.
TEST(NameHelpers, TruncateTextKeepsSurrogatePairsWhole) {
    EXPECT_EQ(TruncateText(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(TruncateText(QStringLiteral("abc"), 10), QStringLiteral("abc"));
    EXPECT_EQ(TruncateText(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(TruncateText(QStringLiteral("abc"), -4), QString());
    EXPECT_EQ(TruncateText(QString::fromUtf8("a\xF0\x9F\x8E\xB5"), 2), QStringLiteral("a"));
    EXPECT_EQ(TruncateText(QString::fromUtf8("a\xF0\x9F\x8E\xB5"), 3),
              QString::fromUtf8("a\xF0\x9F\x8E\xB5"));
}

// The number is zero-padded to the digit count of the total, then followed by an underscore; 3 of
// 12 gives "03_". A number longer than the total stays whole. The eleven-digit total padding to
// only seven digits shows the width has an upper bound.
TEST(NameHelpers, NumberPrefixPadsToTheDigitsOfTheTotal) {
    struct Case {
        long long number;
        long long total;
        const char* expected;
    };
    const Case cases[] = {
        {3, 12, "03_"},
        {12, 150, "012_"},
        {7, 9, "7_"},
        {5, 1000, "0005_"},
        {150, 12, "150_"},
        {0, 0, "0_"},
        {1, 10000000000LL, "0000001_"},
        {42, 42, "42_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberPrefix(c.number, c.total), QString::fromLatin1(c.expected))
            << c.number << "/" << c.total;
}

// The result is the path without its extension. It is the plain name while folder + name + ext is
// free, otherwise name(1), name(2) and so on, the first one whose file with that extension is
// absent.
TEST(NameHelpers, UniqueFileNameCountsUpFromTheFirstTakenName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    EXPECT_EQ(UniqueFileName(folder, "Mix", ".vnpl", 0), folder + "Mix");
    Touch(folder + "Mix.vnpl");
    EXPECT_EQ(UniqueFileName(folder, "Mix", ".vnpl", 0), folder + "Mix(1)");
    Touch(folder + "Mix(1).vnpl");
    EXPECT_EQ(UniqueFileName(folder, "Mix", ".vnpl", 0), folder + "Mix(2)");
    // Another extension is another name.
    EXPECT_EQ(UniqueFileName(folder, "Mix", ".m3u", 0), folder + "Mix");
    const QString cyrillic = QString::fromUtf8("Микс");
    Touch(folder + cyrillic + ".vnpl");
    EXPECT_EQ(UniqueFileName(folder, cyrillic, ".vnpl", 0), folder + cyrillic + "(1)");
}

// The mask is a semicolon-separated list of *.ext patterns matched without regard to case, and
// hidden entries are included. A folder whose name matches is listed and also searched. A file
// named just "mp3", or with no extension, is not listed.
TEST(FindFiles, MatchesExtensionsWithoutRegardToCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + u'/';
    ASSERT_TRUE(QDir(root).mkpath("sub/deeper"));
    ASSERT_TRUE(QDir(root).mkpath("Album.mp3"));
    for (const char* name : {"song.mp3", "Song.MP3", "cover.jpg", "noext", ".hidden.mp3", "track.Ogg",
                             "sub/a.mp3", "sub/deeper/b.mp3", "sub/c.wav", "Album.mp3/d.mp3", "mp3"})
        Touch(root + name);

    QStringList found;
    int yields = 0;
    // The callback runs once for each directory entry visited.
    FindFiles(root, "*.mp3;*.ogg;", found, [&] { ++yields; });

    QStringList expected;
    for (const char* name : {"song.mp3", "Song.MP3", ".hidden.mp3", "track.Ogg", "sub/a.mp3",
                             "sub/deeper/b.mp3", "Album.mp3", "Album.mp3/d.mp3"})
        expected.append(root + name);
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), QSet<QString>(expected.begin(), expected.end()));
    // Comparing the count as well as the sets catches an entry reported twice.
    EXPECT_EQ(found.size(), expected.size());
    // One yield per entry: 11 files and 3 folders.
    EXPECT_EQ(yields, 14);
}

// The search is depth-first: a folder's contents follow straight after its entry, before the
// search moves to the folder's next sibling.
TEST(FindFiles, SearchesASubfolderRightAfterItsEntry) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + u'/';
    ASSERT_TRUE(QDir(root).mkpath("x.mp3/y.mp3"));
    Touch(root + "x.mp3/y.mp3/z.mp3");
    Touch(root + "x.mp3/w.mp3");
    Touch(root + "top.mp3");
    QStringList found;
    FindFiles(root, "*.mp3;", found);
    // Five matches: x.mp3, x.mp3/y.mp3, x.mp3/y.mp3/z.mp3, x.mp3/w.mp3 and top.mp3.
    ASSERT_EQ(found.size(), 5);
    const qsizetype folder = found.indexOf(root + "x.mp3");
    const qsizetype inner = found.indexOf(root + "x.mp3/y.mp3");
    ASSERT_GE(folder, 0);
    ASSERT_GT(inner, folder);
    EXPECT_EQ(found.indexOf(root + "x.mp3/y.mp3/z.mp3"), inner + 1);
    // Everything under x.mp3 comes before or after top.mp3, never around it.
    const qsizetype top = found.indexOf(root + "top.mp3");
    EXPECT_TRUE(top < folder || (top > found.indexOf(root + "x.mp3/w.mp3") && top > inner + 1));
}

// Within each folder, entries come in natural order, numbers by value and letters without regard
// to case, so 01 < 2 < 10 and disc2 is searched before disc10.
TEST(FindFiles, ListsEachFolderInNaturalNameOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + u'/';
    ASSERT_TRUE(QDir(root).mkpath("disc10"));
    ASSERT_TRUE(QDir(root).mkpath("disc2"));
    for (const char* name :
         {"10.mp3", "2.mp3", "01.mp3", "b.ogg", "A.flac", "disc10/2.mp3", "disc10/1.mp3", "disc2/x.mp3"})
        Touch(root + name);
    QStringList found;
    FindFiles(root, "*.mp3;*.ogg;*.flac;", found);
    QStringList expected;
    for (const char* name :
         {"01.mp3", "2.mp3", "10.mp3", "A.flac", "b.ogg", "disc2/x.mp3", "disc10/1.mp3", "disc10/2.mp3"})
        expected.append(root + name);
    EXPECT_EQ(found, expected);
}

// a/back links back to a, and a is not searched again through it, so one.mp3 is listed once and
// a/back/one.mp3 never appears.
TEST(FindFiles, FollowsALinkLoopOnlyOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + u'/';
    ASSERT_TRUE(QDir(root).mkpath("a"));
    Touch(root + "a/one.mp3");
    ASSERT_TRUE(QFile::link(root + "a", root + "a/back"));
    QStringList found;
    FindFiles(root, "*.mp3;", found);
    EXPECT_EQ(found, QStringList{root + "a/one.mp3"});
}

// A missing or empty root neither adds to nor clears the caller's list, which FindFiles appends
// to.
TEST(FindFiles, MissingFolderAddsNothing) {
    QStringList found{"kept"};
    FindFiles("/no/such/folder/", "*.mp3;", found);
    FindFiles("", "*.mp3;", found);
    EXPECT_EQ(found, QStringList{"kept"});
}
