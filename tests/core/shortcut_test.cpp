/*
 * Tests ResolveShortcut, which turns a shortcut file into the path or URL it points to.
 * LinkBuilder assembles shell link bytes in memory, with IDList and LinkInfo parts chosen by its
 * flags, and the fixture writes them into a temporary folder. Cases cover a local base path with a
 * suffix, a Unicode base path, a relative path resolved beside the link, and truncated or
 * corrupted links. They also cover .desktop files and files that are not shortcuts, and expected
 * results use forward slashes.
 */
#include "core/name_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// Builds shell link files by the published layout: header, optional IDList, LinkInfo, StringData.
class LinkBuilder {
public:
    // Raw LinkInfo block, appended only when flags has bit 0x02.
    QByteArray linkInfo;
    // IDList bytes, written after a 16-bit length only when flags has bit 0x01.
    QByteArray idList;
    // Appended last, whatever the flags.
    QByteArray stringData;
    uint32_t flags = 0;

    // Header: its size 0x4C, the fixed 16 bytes the layout requires, the flags, then zeros up to
    // 0x4C bytes; 24 is what has been written so far (4 + 16 + 4).
    QByteArray Build() const {
        QByteArray out;
        Put32(out, 0x4C);
        out.append("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
        Put32(out, flags);
        out.append(QByteArray(0x4C - 24, '\0'));
        if (flags & 0x01) {
            // The length counts only the IDList bytes, not the length field itself.
            Put16(out, static_cast<uint16_t>(idList.size()));
            out.append(idList);
        }
        if (flags & 0x02)
            out.append(linkInfo);
        out.append(stringData);
        return out;
    }

    // LinkInfo with a local base path (ANSI, optionally also Unicode) and a common path suffix.
    static QByteArray LocalInfo(const QByteArray& base, const QByteArray& suffix,
                                const QString& unicodeBase = {}) {
        const bool unicode = !unicodeBase.isNull();
        // Seven 4-byte fields make 0x1C; the two Unicode offsets add 8 more for 0x24.
        const uint32_t headerSize = unicode ? 0x24 : 0x1C;
        // Volume block: four 4-byte fields plus a one-byte empty label, 17 bytes, matching its
        // leading 0x11. The fourth field, 0x10, is where that label sits in the block.
        QByteArray volume;
        Put32(volume, 0x11);
        Put32(volume, 3);
        Put32(volume, 0x12345678);
        Put32(volume, 0x10);
        volume.append('\0');
        const uint32_t volumeOffset = headerSize;
        // Offsets count from the start of LinkInfo, and each string is NUL-terminated, hence the +
        // 1. Without Unicode, the header 0x1C (28) plus the 17-byte volume puts the base at 45.
        const uint32_t baseOffset = volumeOffset + volume.size();
        const uint32_t suffixOffset = baseOffset + base.size() + 1;
        const uint32_t unicodeOffset = suffixOffset + suffix.size() + 1;
        QByteArray body = volume + base + '\0' + suffix + '\0';
        // The Unicode base goes in host byte order with a two-byte terminator. The second pair of
        // zeros is the empty Unicode suffix that the last offset points at.
        if (unicode) {
            body.append(reinterpret_cast<const char*>(unicodeBase.utf16()), unicodeBase.size() * 2);
            body.append(2, '\0');
            body.append(2, '\0');
        }
        QByteArray info;
        Put32(info, headerSize + body.size());
        Put32(info, headerSize);
        Put32(info, 0x01);
        Put32(info, volumeOffset);
        Put32(info, baseOffset);
        Put32(info, 0);
        Put32(info, suffixOffset);
        if (unicode) {
            Put32(info, unicodeOffset);
            Put32(info, unicodeOffset + unicodeBase.size() * 2 + 2);
        }
        return info + body;
    }

    // Little-endian writers: low byte first.
    static void Put16(QByteArray& out, uint16_t v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>(v >> 8));
    }
    static void Put32(QByteArray& out, uint32_t v) {
        Put16(out, static_cast<uint16_t>(v & 0xFFFF));
        Put16(out, static_cast<uint16_t>(v >> 16));
    }
};

class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Writes the bytes to that name in the temporary folder, replacing any earlier file of that
    // name, and returns the full path.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

} // namespace

// Base path plus suffix is the target, with backslashes turned into slashes; the IDList before it
// is skipped by its length.
TEST_F(ShortcutTest, ShellLinkGivesLocalBasePathAndSuffix) {
    LinkBuilder link;
    link.flags = 0x01 | 0x02;
    link.idList = QByteArray("\x04\x00\xAA\xBB\x00\x00", 6);
    link.linkInfo = LinkBuilder::LocalInfo("C:\\Music\\", "Band\\Song.mp3");
    EXPECT_EQ(ResolveShortcut(Write("a.lnk", link.Build())), "C:/Music/Band/Song.mp3");
}

// The ANSI base path differs from the Unicode one, so the result shows which of the two was used.
TEST_F(ShortcutTest, ShellLinkPrefersTheUnicodeBasePath) {
    LinkBuilder link;
    link.flags = 0x02 | 0x80;
    link.linkInfo = LinkBuilder::LocalInfo("C:\\????\\x.mp3", "", QString::fromUtf8("C:\\Музыка\\曲.mp3"));
    EXPECT_EQ(ResolveShortcut(Write("u.lnk", link.Build())), QString::fromUtf8("C:/Музыка/曲.mp3"));
}

// With no LinkInfo, the relative path in StringData is used: a 16-bit count of UTF-16 units, then
// the text. It is resolved against the link's own folder and cleaned.
TEST_F(ShortcutTest, ShellLinkWithOnlyARelativePathResolvesBesideTheLink) {
    LinkBuilder link;
    link.flags = 0x08 | 0x80;
    const QString relative = QStringLiteral("..\\music\\t.ogg");
    LinkBuilder::Put16(link.stringData, static_cast<uint16_t>(relative.size()));
    link.stringData.append(reinterpret_cast<const char*>(relative.utf16()), relative.size() * 2);
    const QString path = Write("r.lnk", link.Build());
    EXPECT_EQ(ResolveShortcut(path), QDir::cleanPath(dir_.path() + "/../music/t.ogg"));
}

// The damaged cases check only that nothing crashes, and their results are ignored. The
// IDList-only link at the end must give an empty string.
TEST_F(ShortcutTest, DamagedShellLinksGiveNothingAndDoNotCrash) {
    LinkBuilder link;
    link.flags = 0x01 | 0x02;
    link.linkInfo = LinkBuilder::LocalInfo("C:\\Music\\", "Song.mp3");
    const QByteArray whole = link.Build();
    // Every truncation of a valid link, and offsets pointing far outside it.
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        ResolveShortcut(Write("cut.lnk", whole.left(cut)));
    QByteArray wild = whole;
    // Starting at 0x4E, just past the header and the empty IDList's length, each step lines up
    // with a LinkInfo field. Every field is in turn set to 0x7FFFFFFF, little-endian.
    for (qsizetype at = 0x4C + 2; at + 4 <= wild.size(); at += 4) {
        QByteArray copy = wild;
        copy[at] = '\xFF';
        copy[at + 1] = '\xFF';
        copy[at + 2] = '\xFF';
        copy[at + 3] = '\x7F';
        ResolveShortcut(Write("wild.lnk", copy));
    }
    // A link with only an IDList and no path information gives an empty result.
    LinkBuilder idOnly;
    idOnly.flags = 0x01;
    idOnly.idList = QByteArray(10, 'x');
    EXPECT_EQ(ResolveShortcut(Write("id.lnk", idOnly.Build())), QString());
}

// Only Type=Link entries resolve. A file URL is percent-decoded to a local path, and another URL
// is returned as written. An Application entry gives nothing.
TEST_F(ShortcutTest, DesktopLinkGivesItsUrl) {
    EXPECT_EQ(ResolveShortcut(Write("a.desktop", "[Desktop Entry]\nType=Link\nName=Song\n"
                                                 "URL=file:///home/u/%D0%96%D1%83%D0%BA.mp3\n")),
              QString::fromUtf8("/home/u/Жук.mp3"));
    EXPECT_EQ(
        ResolveShortcut(Write("b.desktop", "[Desktop Entry]\nType=Link\nURL=http://radio.example/stream\n")),
        "http://radio.example/stream");
    EXPECT_EQ(ResolveShortcut(Write("c.desktop", "[Desktop Entry]\nType=Application\nExec=rm -rf /\n")),
              QString());
}

// A missing file, a folder, an audio file and an empty .lnk all give an empty string.
TEST_F(ShortcutTest, MissingOrPlainFilesAreNoShortcuts) {
    EXPECT_EQ(ResolveShortcut(dir_.path() + "/missing.lnk"), QString());
    EXPECT_EQ(ResolveShortcut(dir_.path()), QString());
    EXPECT_EQ(ResolveShortcut(Write("song.mp3", "ID3\x03\x00")), QString());
    EXPECT_EQ(ResolveShortcut(Write("empty.lnk", "")), QString());
}
