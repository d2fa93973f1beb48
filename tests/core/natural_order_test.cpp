#include "core/natural_order.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

TEST(NaturalOrder, SortsAsAFileManagerShowsNames) {
    const struct {
        QStringList given, sorted;
    } cases[] = {
        {{"10.mp3", "2.mp3", "01.mp3", "b.ogg", "A.flac"}, {"01.mp3", "2.mp3", "10.mp3", "A.flac", "b.ogg"}},
        {{"02.flac", "01.mp3"}, {"01.mp3", "02.flac"}},
        {{"Track 10.mp3", "track 9.mp3", "Track 1.mp3"}, {"Track 1.mp3", "track 9.mp3", "Track 10.mp3"}},
        // Numbers longer than any integer type still compare by value.
        {{"a100000000000000000000000.mp3", "a99999999999999999999999.mp3"},
         {"a99999999999999999999999.mp3", "a100000000000000000000000.mp3"}},
        {{"disc2/1.mp3", "disc10/1.mp3", "disc1/2.mp3"}, {"disc1/2.mp3", "disc2/1.mp3", "disc10/1.mp3"}},
        {{"ab", "a", "a1", ""}, {"", "a", "a1", "ab"}},
        {{QString::fromUtf8("Мечта 12"), QString::fromUtf8("мечта 3"), QString::fromUtf8("Лес")},
         {QString::fromUtf8("Лес"), QString::fromUtf8("мечта 3"), QString::fromUtf8("Мечта 12")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.join(u'|').toStdString());
        QStringList names = c.given;
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return NaturalLess(a, b); });
        EXPECT_EQ(names, c.sorted);
    }
}

// Names equal but for case or leading zeros still order one way, both ways round, so a sort is stable
// whatever order the file system listed them in.
TEST(NaturalOrder, NearTiesStillHaveOneOrder) {
    for (const auto& [a, b] :
         {std::pair{"1.mp3", "01.mp3"}, std::pair{"A.mp3", "a.mp3"}, std::pair{"x2", "X02"}}) {
        SCOPED_TRACE(std::string(a) + " vs " + b);
        const int forward = NaturalCompare(QString::fromLatin1(a), QString::fromLatin1(b));
        EXPECT_NE(forward, 0);
        EXPECT_EQ(NaturalCompare(QString::fromLatin1(b), QString::fromLatin1(a)), -forward);
        EXPECT_EQ(NaturalCompare(QString::fromLatin1(a), QString::fromLatin1(a)), 0);
    }
}
