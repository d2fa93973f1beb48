/*
 * Tests the helpers for eight-bit legacy text. FindLegacySample scans list files and ID3v1 tags
 * for the first text that is eight-bit but not UTF-8. PreviewLegacyText decodes bytes in a chosen
 * code page, and LegacyCodePageChoices gives the offered pages. The last test drives the code page
 * row on the options window and checks the option, its signal and the preview label.
 */
#include "ui/options/options_fixture.h"

#include "support/file_io.h"
#include "ui/options/legacy_text_sample.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStringEncoder>

namespace {

// Produces single-byte windows-1251 bytes, so the test files hold text that is not UTF-8.
QByteArray Cp1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// Builds a 128-byte ID3v1 tag: "TAG", then title and artist, each cut or padded with zeros to 30
// bytes, then zeros to the end. For example, the title "ascii" becomes 5 bytes plus 25 zeros.
QByteArray Id3v1(const QByteArray& title, const QByteArray& artist) {
    QByteArray tag("TAG");
    tag += title.leftJustified(30, '\0', true) + artist.leftJustified(30, '\0', true);
    return tag.leftJustified(128, '\0');
}

} // namespace

TEST(LegacyTextSample, FindsTheFirstEightBitTextOfListsAndTags) {
    QTemporaryDir dir;
    const QString utf8Cue = WriteIn(dir, "a.cue", "TITLE \"Кино\"\r\n");
    const QString cue = WriteIn(dir, "b.cue", "REM x\r\nPERFORMER \"" + Cp1251("Кино") + "\"\r\n");
    // The 500 filler bytes put the tag in the file's last 128 bytes, where ID3v1 is read.
    const QString mp3 = WriteIn(dir, "c.mp3", QByteArray(500, 'x') + Id3v1("ascii", Cp1251("Ария")));
    const QString plainMp3 = WriteIn(dir, "d.mp3", QByteArray(500, 'x') + Id3v1("ascii", "only"));
    // First case: the UTF-8 cue is skipped and the whole PERFORMER line, without CRLF, comes back.
    // Second case: the URL and the all-ASCII tag are skipped and only the artist bytes come back.
    // Third case: nothing qualifies, a missing file included, so the result is empty.
    const struct {
        QStringList paths;
        QByteArray sample;
    } cases[] = {
        {{utf8Cue, cue}, "PERFORMER \"" + Cp1251("Кино") + "\""},
        {{"http://host/x.mp3", plainMp3, mp3}, Cp1251("Ария")},
        {{utf8Cue, plainMp3, dir.filePath("missing.cue")}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindLegacySample(c.paths), c.sample) << c.paths.join(' ').toStdString();
}

TEST(LegacyTextSample, PreviewReadsTheBytesInTheChosenCodePage) {
    const QByteArray bytes = Cp1251("Кино\tГруппа");
    // The tab between the words shows as a single space in the preview.
    EXPECT_EQ(PreviewLegacyText(bytes, "windows-1251"), "Кино Группа");
    EXPECT_NE(PreviewLegacyText(bytes, "KOI8-R"), "Кино Группа");
    const QStringList choices = LegacyCodePageChoices();
    ASSERT_FALSE(choices.isEmpty());
    EXPECT_EQ(choices.first(), "windows-1251");
    EXPECT_TRUE(choices.contains("KOI8-R"));
    EXPECT_TRUE(choices.contains("KOI8-U"));
}

TEST_F(OptionsWindowTest, CodePageRowChangesTheOptionAndItsPreview) {
    window->ShowOptions();
    auto* pages = Find<QComboBox>("LegacyCodePage");
    auto* preview = Find<QLabel>("LegacyPreview");
    ASSERT_TRUE(pages && preview);
    EXPECT_EQ(pages->currentText(), "windows-1251");
    EXPECT_EQ(preview->text(), PreviewLegacyText(BuiltInLegacySample(), "windows-1251"));
    const int koi = pages->findText("KOI8-R");
    ASSERT_GE(koi, 0);
    QSignalSpy changed(&model, &OptionsModel::LegacyCodePageChanged);
    pages->setCurrentIndex(koi);
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's choice
    // would.
    emit pages->activated(koi);
    EXPECT_EQ(model.Values().LegacyCodePage, "KOI8-R");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(preview->text(), PreviewLegacyText(BuiltInLegacySample(), "KOI8-R"));
}
