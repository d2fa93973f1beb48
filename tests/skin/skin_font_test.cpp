/*
 * Checks how skin font specs are read from INI-style text and turned into QFonts. ReadSkinFont
 * takes a section and a key prefix, such as "Rs" for the RsFontN, RsFontS, RsFontC and RsFontF
 * keys, and fills a TSkinFont whose defaults stand in for any key that is absent or unreadable.
 * DecodeFontText first turns raw package bytes into that text. MakeSkinFont is checked last, on a
 * face the test platform does not have.
 */
#include "skin/skin_font.h"
#include "skin_test_support.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringDecoder>
#include <gtest/gtest.h>

TEST(SkinFont, AbsentKeysGiveTheDefaults) {
    // The section has only a Tm key, so nothing with the Rs prefix is found and every field keeps
    // its default.
    const TSkinFont spec = ReadSkinFont(QStringLiteral("[main]\r\nTmFontS=10\r\n"), "main", "Rs");
    EXPECT_EQ(spec.Name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(spec.Size, 8);
    EXPECT_EQ(spec.Color, 0);
    EXPECT_FALSE(spec.Bold || spec.Italic || spec.Underline || spec.StrikeOut);
}

TEST(SkinFont, KeysAndStylesAreRead) {
    // The size in [other] must be ignored. "[MAIN]" matches "main" and " rsfontn = Verdana "
    // matches RsFontN, so section and key names are compared without case and the value is
    // trimmed. The style list is read with or without brackets.
    const QString ini =
        QStringLiteral("[other]\nRsFontS=30\n[MAIN]\n rsfontn = Verdana \nRsFontS=11\n"
                       "RsFontC=16711680\nRsFontF=[fsBold,fsItalic]\nBtFontF=fsUnderline,fsStrikeOut\n");
    const TSkinFont rs = ReadSkinFont(ini, "main", "Rs");
    EXPECT_EQ(rs.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(rs.Size, 11);
    // 16711680 is 0x00FF0000, so its 0xFF lands in the blue byte.
    EXPECT_EQ(SkinFontColor(rs), QColor(0, 0, 255)); // 0x00BBGGRR
    EXPECT_TRUE(rs.Bold && rs.Italic);
    EXPECT_FALSE(rs.Underline || rs.StrikeOut);
    const TSkinFont bt = ReadSkinFont(ini, "main", "Bt");
    EXPECT_TRUE(bt.Underline && bt.StrikeOut && !bt.Bold);
    // The style text is written back without brackets, with the flags joined by commas.
    EXPECT_EQ(SkinFontStyleText(bt), QStringLiteral("fsUnderline,fsStrikeOut"));
}

TEST(SkinFont, UnreadableNumbersKeepDefaults) {
    const TSkinFont spec =
        ReadSkinFont(QStringLiteral("[main]\nTmFontS=big\nTmFontC=-2147483640\n"), "main", "Tm");
    EXPECT_EQ(spec.Size, 8);
    EXPECT_EQ(spec.Color, 0);
}

TEST(SkinFont, TextsWithAndWithoutByteOrderMark) {
    const QString ini = QStringLiteral("[list]\nTNRFontN=Шрифт\n");
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // A UTF-16LE byte order mark (FF FE) is put before the encoded text.
    const QByteArray le = QByteArray("\xFF\xFE") + QByteArray(utf16(ini));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {{"UTF-8 with BOM", "\xEF\xBB\xBF" + ini.toUtf8()},
                          {"UTF-8", ini.toUtf8()},
                          {"UTF-16LE with BOM", le},
                          {"windows-1251", QByteArray("[list]\nTNRFontN=\xD8\xF0\xE8\xF4\xF2\n")}};
    // Every encoding must yield the same font name. The last case has no byte order mark and must
    // be read as windows-1251.
    for (const Case& c : cases) {
        QString text;
        ASSERT_TRUE(DecodeFontText(c.bytes, text)) << c.what;
        EXPECT_EQ(ReadSkinFont(text, "list", "TNR").Name, QStringLiteral("Шрифт")) << c.what;
    }
    QString text;
    // A NUL and control bytes in the text make decoding fail.
    EXPECT_FALSE(DecodeFontText(QByteArray("[list]\0\x02\x03", 9), text));
    // A UTF-16LE mark followed by an odd number of bytes is refused.
    EXPECT_FALSE(DecodeFontText(QByteArray("\xFF\xFE\x41", 3), text));
}

TEST(SkinFont, MissingWindowsFaceFallsBackToAnInstalledSimilarFace) {
    EnsureApp();
    TSkinFont spec;
    spec.Size = 8;
    spec.Bold = true;
    const QFont font = MakeSkinFont(spec);
    const QFontInfo info(font);
    // MS Sans Serif is the default name. The face actually resolved must differ from it, yet stay
    // proportional and bold.
    EXPECT_NE(info.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_FALSE(info.fixedPitch());
    EXPECT_TRUE(info.bold());
    // 8 × 96 / 72 ≈ 10.67 pixels, which is set as 11.
    EXPECT_EQ(font.pixelSize(), 11); // 8 pt at 96 dpi
    // Measured, not read from QFontInfo: Qt reports some installed monospace faces that stand in
    // for "Courier New" (URW's Nimbus Mono PS) as not fixed pitch.
    spec.Name = QStringLiteral("Courier New");
    const QFontMetrics mono(MakeSkinFont(spec));
    // Only in a fixed-pitch face do 'i' and 'W' advance by the same amount.
    EXPECT_EQ(mono.horizontalAdvance(QLatin1Char('i')), mono.horizontalAdvance(QLatin1Char('W')));
}
