/*
 * Tests the file-type list on the options window and the desktop registration it drives. They
 * cover the order of the rows, ticking and unticking a type against mimeapps.list, the RemoveAll
 * and EnableAll buttons, how a failure is reported, and the painted icons. The helpers read and
 * write mimeapps.list under whatever XDG_CONFIG_HOME is set at the moment. They therefore see the
 * fixture's temporary config folder, or the one a test sets in its place. IsFileTypeRegistered and
 * the fixture's recorded messages show what each action did.
 */
#include "ui/options/options_fixture.h"

#include "desktop/desktop_icons.h"
#include "desktop/desktop_integration.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>

namespace {

// Read on every call, not kept, so a test that changes XDG_CONFIG_HOME gets the new folder.
QString ConfigHome() {
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

// The folder is created first because the temporary home starts empty. An ASSERT here ends only
// this helper, not the calling test.
void WriteMimeApps(const QByteArray& text) {
    QDir().mkpath(ConfigHome());
    QFile file(ConfigHome() + "/mimeapps.list");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A missing or unreadable file gives an empty array, so the contains() checks see no lines at all.
QByteArray MimeApps() {
    QFile file(ConfigHome() + "/mimeapps.list");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(OptionsWindowTest, FileTypeListHasThe25TypesInOrder) {
    auto* list = Find<QListWidget>("FileTypes");
    ASSERT_NE(list, nullptr);
    const QStringList order{"mp1", "mp2",  "mp3",  "ogg", "aiff", "wma",  "MO3", "IT",  "XM",
                            "S3M", "MTM",  "MOD",  "UMX", "MID",  "MIDI", "RMI", "KAR", "wav",
                            "ape", "flac", "alac", "cda", "vnpl", "cue",  "m3u"};
    // Types the desktop gives one MIME type share a row ("MTM, MOD"), placed where the first of them
    // stands; every type is shown once, in this order within its row.
    ASSERT_EQ(list->count(), fileTypes->Count());
    // Extensions from every row are gathered so the final counts can prove that each type appears
    // once and none is extra.
    QStringList shown;
    int previousFirst = -1;
    for (int i = 0; i < list->count(); ++i) {
        const QStringList exts = list->item(i)->text().split(", ");
        // A row's first extension must stand later in the order than the previous row's first. For
        // example, a row "MTM, MOD" (first index 10) must follow a row starting with S3M (index
        // 9).
        EXPECT_GT(order.indexOf(exts.first()), previousFirst) << list->item(i)->text().toStdString();
        previousFirst = order.indexOf(exts.first());
        // Within a row, the extensions rise in the order too, e.g. MTM (10) before MOD (11).
        for (int k = 1; k < exts.size(); ++k)
            EXPECT_GT(order.indexOf(exts[k]), order.indexOf(exts[k - 1]));
        shown += exts;
    }
    // Exactly 25 extensions, together with a count of 1 for each of the 25 names, rules out both
    // duplicates and extra types.
    ASSERT_EQ(shown.size(), 25);
    for (const QString& ext : order)
        EXPECT_EQ(shown.count(ext), 1) << ext.toStdString();
}

TEST_F(OptionsWindowTest, UnmarkingMp3RemovesOnlyOurOwnDefault) {
    // Another program is already the default for audio/mpeg before the window reads the file, so
    // the mp3 row starts unticked.
    WriteMimeApps("[Default Applications]\naudio/mpeg=other.desktop;\n");
    window->ShowOptions();
    auto* list = Find<QListWidget>("FileTypes");
    ASSERT_NE(list, nullptr);
    // Row 2 is taken to be mp3's row, the third entry of the order, with mp1 and mp2 before it.
    QListWidgetItem* mp3 = list->item(2);
    EXPECT_EQ(mp3->checkState(), Qt::Unchecked); // another program's default

    // Unmarking while the other program is the default leaves it alone.
    mp3->setCheckState(Qt::Checked);
    // The tick is taken back at once, and the audio/mpeg line must again name other.desktop alone.
    mp3->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(MimeApps().contains("audio/mpeg=other.desktop;\n")) << MimeApps().toStdString();

    // Ticking puts vornel.desktop in front of other.desktop on the same line, so the other program
    // stays listed after it.
    mp3->setCheckState(Qt::Checked);
    EXPECT_TRUE(IsFileTypeRegistered("mp3", kAudioFileTypeName));
    EXPECT_TRUE(MimeApps().contains("audio/mpeg=vornel.desktop;other.desktop;\n"));
    // Unticking removes only vornel.desktop and restores the line exactly as it was written at the
    // start. No message is recorded because nothing failed.
    mp3->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(IsFileTypeRegistered("mp3", kAudioFileTypeName));
    EXPECT_TRUE(MimeApps().contains("audio/mpeg=other.desktop;\n"));
    EXPECT_EQ(mp3->checkState(), Qt::Unchecked);
    EXPECT_TRUE(messages.isEmpty());
}

// Starting with RemoveAll makes EnableAll act on a fully unticked list, whatever the registration
// was before.
TEST_F(OptionsWindowTest, RemoveAllThenEnableAllLeavesAll25Ours) {
    window->ShowOptions();
    Find<QPushButton>("RemoveAll")->click();
    Find<QPushButton>("EnableAll")->click();
    auto* list = Find<QListWidget>("FileTypes");
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked) << list->item(i)->text().toStdString();
    EXPECT_TRUE(fileTypes->AllMarked());
    // Types(i) gives the registrations behind row i. A merged row has several, and each must be
    // registered under its own extension and type name.
    for (int i = 0; i < fileTypes->Count(); ++i)
        for (const FileTypeRegistration& type : fileTypes->Types(i))
            EXPECT_TRUE(IsFileTypeRegistered(type.ext, type.typeName)) << type.ext.toStdString();

    // The icons the entry and our mime types name are in the theme, as PNG at their size.
    const QString theme = qEnvironmentVariable("XDG_DATA_HOME") + "/icons/hicolor/";
    // One icon each at 48, 16 and 256 pixels; each must load as an image and be square.
    for (const QString& path : {theme + "48x48/apps/vornel.png", theme + "16x16/mimetypes/vornel-list.png",
                                theme + "256x256/mimetypes/vornel-audio-file.png"}) {
        const QImage icon(path);
        EXPECT_FALSE(icon.isNull()) << path.toStdString();
        EXPECT_EQ(icon.width(), icon.height());
    }
    // The desktop entry must name the icon vornel, which is the 48x48 apps icon checked above.
    QFile entry(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/vornel.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nIcon=vornel\n"));

    Find<QPushButton>("RemoveAll")->click();
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
}

// A plain file named blocker stands where the XDG folders would be created, so every folder made
// under it fails.
TEST_F(OptionsWindowTest, UnwritableDesktopFolderIsReportedAndTheMarkStaysOff) {
    QFile blocker(home.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Both variables are set again after SetUp has set them, and TearDown unsets them.
    qputenv("XDG_CONFIG_HOME", (blocker.fileName() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (blocker.fileName() + "/data").toUtf8());
    window->ShowOptions();
    auto* list = Find<QListWidget>("FileTypes");
    // The failed tick falls back to Unchecked and records exactly one message.
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(messages.size(), 1);
    // EnableAll fails as well and adds one message in total, not one per type.
    Find<QPushButton>("EnableAll")->click();
    EXPECT_EQ(messages.size(), 2);
}

// Each icon is painted at 32 pixels. The centre pixel (16,16) must be opaque and the bottom-left
// corner (0,31) transparent.
TEST(DesktopIcons, EachIconIsPaintedAtItsSize) {
    for (const char* name : {"vornel", kAudioFileIconName, kListFileIconName}) {
        const QImage image = PaintDesktopIcon(QString::fromLatin1(name), 32);
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_NE(image.pixelColor(16, 16).alpha(), 0) << name; // not an empty picture
        EXPECT_EQ(image.pixelColor(0, 31).alpha(), 0) << name;  // corners stay transparent
    }
    // The audio-file and list-file icons must not paint the same image.
    EXPECT_NE(PaintDesktopIcon(kAudioFileIconName, 32), PaintDesktopIcon(kListFileIconName, 32));
}
