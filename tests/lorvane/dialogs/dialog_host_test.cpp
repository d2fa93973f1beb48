/*
 * Tests how tag dialogs are opened, owned and shown, and how cover pictures survive a save.
 * TagDialogHost::Show returns the window id of the dialog it opens, and 0 for a missing or
 * unsupported file. While a dialog is open, it returns that dialog's id instead, and QWidget::find
 * maps an id back to its widget. The cover tests build files with the lvtest builders, drive the
 * dialog through its named controls and actions, save with Button2Click, and compare the file with
 * what mutagen reads. Other tests measure captions on every page while saving a picture sheet per
 * dialog, and load the module with dlopen to call its exported entry point.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>

#include <dlfcn.h>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/dialogs/dialog_host.h"
#include "lorvane/dialogs/dialog_test_support.h"

using namespace lvtest;
using namespace lorvane;

namespace {

// Lets deleteLater() of a closed dialog run.
void SettleEvents() {
    // processEvents alone does not run DeferredDelete events outside an event loop, so they are
    // sent explicitly first; without this, a closed dialog would still be found by its id.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace

TEST(TagDialogHost, OneDialogAtATimeAndTheLastHandleOtherwise) {
    TempDir dir;
    TagDialogHost host;
    QStringList messages;
    // Messages are collected here instead of being shown, so the test can check them.
    host.SetMessageSink([&messages](QWidget*, const QString& text) { messages << text; });

    EXPECT_EQ(host.Show(dir.path("missing.mp3"), 0), 0u);
    EXPECT_EQ(host.Show(dir.write("b.m4a", Bytes(10, 0)), 0), 0u);
    // Only one message is expected: the missing file returns 0 silently, and only the .m4a file
    // produces the message.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Формат не поддерживается !")});

    const std::uintptr_t first = host.Show(dir.write("a.mp3", MpegFrames(10)), 0);
    ASSERT_NE(first, 0u);
    // The returned id is a native window id; QWidget::find turns it back into the widget.
    QWidget* dialog = QWidget::find(static_cast<WId>(first));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "TMPEG_Info");
    EXPECT_TRUE(dialog->isVisible());
    // A second request while it is open opens nothing, whatever the file.
    EXPECT_EQ(host.Show(dir.write("b.WAV", Wav(1, 2, 44100, 16, 100)), 0), first);
    EXPECT_EQ(host.Show("http://radio.example/x.mp3", 0), first);
    // Asking again while the dialog is open must not add a second top-level widget.
    EXPECT_EQ(QApplication::topLevelWidgets().count(dialog), 1);

    // Button3 closes the dialog; once deferred deletes run, its id no longer resolves.
    dialog->findChild<QPushButton*>("Button3")->click();
    SettleEvents();
    EXPECT_EQ(QWidget::find(static_cast<WId>(first)), nullptr);
    // Reuses b.WAV, written during the refused request above.
    const std::uintptr_t second = host.Show(dir.path("b.WAV"), 0);
    ASSERT_NE(second, 0u);
    QWidget* wav = QWidget::find(static_cast<WId>(second));
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->objectName(), "TWAV_Info");
    // With the WAV dialog open, even an unsupported file gets its id back.
    EXPECT_EQ(host.Show(dir.write("c.m4a", Bytes(10, 0)), 0), second);
    wav->close();
    SettleEvents();
}

TEST(TagDialogHost, TheDialogBelongsToTheOwnerWindow) {
    TempDir dir;
    TagDialogHost host;
    QWidget owner;
    // Ten zero bytes named .ogg are enough for the dialog to open here.
    const std::uintptr_t id = host.Show(dir.write("a.ogg", Bytes(10, 0)), owner.winId());
    QWidget* dialog = QWidget::find(static_cast<WId>(id));
    ASSERT_NE(dialog, nullptr);
    // The dialog is parented to the owner yet is still its own window, not embedded in the owner.
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_TRUE(dialog->isWindow());
    dialog->close();
    SettleEvents();
}

TEST(TagDialogCovers, PicturesAreListedAndShownScaledToFit) {
    TempDir dir;
    // The third picture is 300 bytes of 0x42, which no image decoder accepts.
    const Bytes tag = Id3v2(3, {{"APIC", Apic(0, "image/png", 3, B("front"), PngBytes(400, 100))},
                                // labelled PNG but holding a JPEG: found by its first bytes
                                {"APIC", Apic(0, "image/png", 4, B("back"), JpegBytes(50, 100))},
                                {"APIC", Apic(0, "image/png", 5, B("broken"), Bytes(300, 0x42))}});
    auto open = Open(TagDialogKind::Mpeg, dir.write("c.mp3", Cat({tag, MpegFrames(10)})));
    QComboBox* covers = Combo(open->dialog.get(), "ComboBox1");
    auto* image = open->dialog->findChild<QLabel*>("Image1");
    ASSERT_TRUE(covers && image);
    // The picture area has a fixed size, and each picture is scaled into it keeping its aspect:
    // 400×100 scales by min(329/400, 201/100) = 0.8225 to 329×82.
    EXPECT_EQ(image->size(), QSize(329, 201));
    ASSERT_EQ(covers->count(), 3);
    // Items are labelled with the description and a position counted from 1.
    EXPECT_EQ(covers->itemText(0), "front (1)");
    EXPECT_EQ(covers->itemText(1), "back (2)");
    EXPECT_EQ(covers->currentIndex(), 0);
    EXPECT_EQ(image->pixmap().size(), QSize(329, 82));

    covers->setCurrentIndex(1);
    // 50×100 scales by min(6.58, 2.01) = 2.01 to 100×201, so small pictures are enlarged too.
    EXPECT_EQ(image->pixmap().size(), QSize(100, 201));
    covers->setCurrentIndex(2);
    // An undecodable picture leaves no pixmap and shows text in its place.
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_FALSE(image->text().isEmpty());
    // Typing into the editable combo box loads nothing.
    covers->setEditText(QStringLiteral("typed"));
    EXPECT_TRUE(image->pixmap().isNull());

    auto bare = Open(TagDialogKind::Mpeg, dir.write("n.mp3", MpegFrames(10)));
    QComboBox* none = Combo(bare->dialog.get(), "ComboBox1");
    EXPECT_EQ(none->count(), 0);
    // With no pictures, the list is empty and only the placeholder is shown.
    EXPECT_EQ(none->lineEdit()->placeholderText(), "No Image");
    EXPECT_TRUE(none->currentText().isEmpty());
}

TEST(TagDialogCovers, FlacPicturesAreShownFromItsOwnBlocks) {
    TempDir dir;
    const std::string path = dir.write("p.flac", FlacFile({"TITLE=x"}, 0, Bytes(100, 1)));
    // mutagen adds a PICTURE block the way other taggers do.
    const std::string png = dir.write("cover.png", PngBytes(60, 60));
    // The script prints nothing when it succeeds, so an empty string is expected. cover.png sits
    // beside p.flac in the same folder, which is why the path is found by replacing the name.
    ASSERT_EQ(Mutagen(path, "from mutagen.flac import FLAC, Picture\nf = FLAC(sys.argv[1])\np = Picture()\n"
                            "p.type = 3\np.mime = 'image/png'\np.desc = 'art'\n"
                            "p.data = open(sys.argv[1].replace('p.flac', 'cover.png'), 'rb').read()\n"
                            "f.add_picture(p)\nf.save()\n"),
              "");
    auto open = Open(TagDialogKind::Flac, path);
    QComboBox* covers = Combo(open->dialog.get(), "ComboBox1");
    ASSERT_EQ(covers->count(), 1);
    EXPECT_EQ(covers->itemText(0), "art (1)");
    // 60×60 fits by height: 201/60 gives 201×201.
    EXPECT_EQ(open->dialog->findChild<QLabel*>("Image1")->pixmap().size(), QSize(201, 201));
}

// Every caption fits its control on every page, and each dialog is drawn to a picture for the
// documentation (VORNEL_DIALOG_SHOTS names the folder; the build tree otherwise).
TEST(TagDialogLayout, CaptionsFitAndEachDialogIsPictured) {
    TempDir dir;
    // The expected picture file name is the last element of each entry.
    const std::vector<std::tuple<TagDialogKind, std::string, Bytes, const char*>> dialogs = {
        {TagDialogKind::Mpeg, "Band - Song.mp3",
         Cat({Id3v2(3, {Latin1Frame("TIT2", "Song"),
                        Latin1Frame("TPE1", "Band"),
                        Latin1Frame("TRCK", "5"),
                        {"APIC", Apic(0, "image/png", 3, B("Front"), PngBytes(300, 300))}}),
              MpegFrames(40), Id3v1("Song", "Band", "Album", "1999", "", 5, 17)}),
         "tag-dialog-mpeg.png"},
        {TagDialogKind::Flac, "Band - Song.flac",
         FlacFile({"TITLE=Песня", "ARTIST=Группа", "ALBUM=Альбом", "DATE=2001", "TRACKNUMBER=4"}, 0,
                  Bytes(100, 1)),
         "tag-dialog-flac.png"},
        {TagDialogKind::Ape, "Band - Song.ape",
         MonkeyFile(ApeTag(2000, {{"Title", B("Заголовок")}, {"Artist", B("Группа")}}, true)),
         "tag-dialog-ape.png"},
        {TagDialogKind::Ogg, "Band - Song.ogg", {}, "tag-dialog-ogg.png"},
        {TagDialogKind::Wma, "Band - Song.wma", Asf(2, 44100, 16000, 128000, "Song", "Band", {}),
         "tag-dialog-wma.png"},
        {TagDialogKind::Wav, "Band - Song.wav", Wav(1, 2, 44100, 16, 44100 * 8), "tag-dialog-wav.png"},
        {TagDialogKind::Cda, "Track03.cda", Cda(3, 0x1234, 1000, 75 * 200), "tag-dialog-cda.png"},
    };
    // VORNEL_DIALOG_SHOTS wins; otherwise the pictures go next to the build's bin folder.
    const QString shots = qEnvironmentVariableIsSet("VORNEL_DIALOG_SHOTS")
                              ? qEnvironmentVariable("VORNEL_DIALOG_SHOTS")
                              : qEnvironmentVariable("VORNEL_BIN_DIR") + QStringLiteral("/../dialog-shots");
    QDir().mkpath(shots);
    for (const auto& [kind, name, bytes, shot] : dialogs) {
        SCOPED_TRACE(name);
        // An empty byte vector marks the entry made by ffmpeg through MakeOgg instead of written
        // from bytes.
        const std::string path = bytes.empty()
                                     ? MakeOgg(dir, name, "-metadata title=Песня -metadata artist=Группа")
                                     : dir.write(name, bytes);
        auto open = Open(kind, path);
        QWidget* d = open->dialog.get();
        // Shown first, so that widget sizes are real when they are measured.
        d->show();
        QTabWidget* pages = Pages(d);
        QList<QImage> grabs;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            // Lets the newly chosen page lay itself out before its labels are measured.
            QApplication::processEvents();
            for (QLabel* label : pages->currentWidget()->findChildren<QLabel*>()) {
                // The picture label has a fixed size unrelated to its text, so it is not measured.
                if (label->objectName() == "Image1")
                    continue;
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
                EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
            }
            for (QWidget* box : pages->currentWidget()->findChildren<QLineEdit*>())
                EXPECT_GE(box->height(), box->fontMetrics().height()) << box->objectName().toStdString();
            // The page's contents must end within the page's own height.
            EXPECT_TRUE(pages->currentWidget()->childrenRect().bottom() <= pages->currentWidget()->height());
            grabs << d->grab().toImage();
        }
        for (QPushButton* button : d->findChildren<QPushButton*>())
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 12)
                << button->text().toStdString();
        // The page grabs are placed side by side with 8-pixel gaps, so three pages 500 wide give a
        // sheet 1516 wide. Every grab is assumed to be the first one's size.
        QImage sheet(grabs[0].width() * static_cast<int>(grabs.size()) + 8 * (grabs.size() - 1),
                     grabs[0].height(), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int i = 0; i < grabs.size(); ++i)
            painter.drawImage(i * (grabs[0].width() + 8), 0, grabs[i]);
        painter.end();
        EXPECT_TRUE(sheet.save(shots + QLatin1Char('/') + QLatin1String(shot)));
        d->close();
    }
}

// The module as the player loads it: the dialog runs on the host's application object, belongs to
// the window handed over, and its id leads back to it while it is open.
TEST(TagDialogModule, ShowTagDlgFromFileOpensTheDialogInTheHostProcess) {
    const std::string module = qEnvironmentVariable("VORNEL_BIN_DIR").toStdString() + "/Modules/Lorvane.so";
    // RTLD_NOW makes unresolved symbols fail here instead of at first call; RTLD_LOCAL keeps the
    // module's symbols out of the global scope.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using ShowTagDlg = std::uintptr_t (*)(const char*, std::uintptr_t);
    // The pointer type must match the exported function: a path and an owner window id in, a
    // dialog window id out.
    auto show = reinterpret_cast<ShowTagDlg>(dlsym(handle, "ShowTagDLGFromFile"));
    ASSERT_NE(show, nullptr);

    TempDir dir;
    QWidget owner;
    // A Cyrillic file name checks that the path reaches the dialog intact; Edit6 shows it.
    const std::string song = dir.write("Песня.flac", FlacFile({"TITLE=Ёж"}, 0, Bytes(100, 1)));
    const std::uintptr_t id = show(song.c_str(), owner.winId());
    QWidget* dialog = QWidget::find(static_cast<WId>(id));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "TFLAC_Info");
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_EQ(ControlText(dialog, "TitleEdit"), QStringLiteral("Ёж"));
    EXPECT_EQ(ControlText(dialog, "Edit6"), QString::fromStdString(song));
    // A second call while the dialog is open returns the same id.
    EXPECT_EQ(show(dir.write("other.mp3", MpegFrames(4)).c_str(), owner.winId()), id);
    dialog->close();
    SettleEvents();
    EXPECT_EQ(QWidget::find(static_cast<WId>(id)), nullptr);
    // Once the dialog is closed and deleted, the same file opens a new dialog.
    const std::uintptr_t next = show(dir.path("other.mp3").c_str(), owner.winId());
    EXPECT_NE(QWidget::find(static_cast<WId>(next)), nullptr);
    QWidget::find(static_cast<WId>(next))->close();
    SettleEvents();
    // The module stays loaded: Qt may still hold pointers into it (its widgets' virtual tables).
}

// A cover added from a picture file, removed, and exported: what is saved is what mutagen sees,
// byte for byte; files that are too large or no picture are refused with a message.
TEST(TagDialogCovers, AddRemoveAndExportRoundTrip) {
    TempDir dir;
    const Bytes png = PngBytes(80, 40);
    const Bytes jpeg = JpegBytes(30, 30);
    const std::string pngFile = dir.write("new.png", png);
    const std::string jpegFile = dir.write("new.jpg", jpeg);
    // One byte over 16 MiB, which the dialog refuses.
    const std::string huge = dir.write("huge.png", Bytes(16 * 1024 * 1024 + 1, 0));
    const std::string text = dir.write("notes.png", B("not a picture at all"));
    const std::vector<std::tuple<TagDialogKind, std::string, std::string>> files = {
        {TagDialogKind::Mpeg, dir.write("c.mp3", Cat({Id3v2(3, {Latin1Frame("TIT2", "x")}), MpegFrames(10)})),
         "import hashlib\nfrom mutagen.id3 import ID3\nfor p in ID3(sys.argv[1]).getall('APIC'):\n"
         "    print(int(p.type), p.mime, len(p.data), hashlib.md5(p.data).hexdigest())\n"},
        {TagDialogKind::Flac, dir.write("c.flac", FlacFile({"TITLE=x"}, 0, Bytes(500, 3))),
         "import hashlib\nfrom mutagen.flac import FLAC\nfor p in FLAC(sys.argv[1]).pictures:\n"
         "    print(int(p.type), p.mime, len(p.data), hashlib.md5(p.data).hexdigest())\n"},
    };
    for (const auto& [kind, path, script] : files) {
        SCOPED_TRACE(path);
        auto open = Open(kind, path);
        QWidget* d = open->dialog.get();
        QString nextImage;
        QString exportTo = QString::fromStdString(dir.path("exported.bin"));
        // Replaces the file dialogs: the first returns the picture to add, and the second ignores
        // the suggested name and returns the export path.
        open->dialog->SetFileChoosers([&nextImage] { return nextImage; },
                                      [&exportTo](const QString&) { return exportTo; });
        // An ASSERT inside this lambda returns only from the lambda, so the test goes on after a
        // missing action.
        auto click = [d](const char* name) {
            QAction* action = d->findChild<QAction*>(name);
            ASSERT_NE(action, nullptr) << name;
            EXPECT_TRUE(action->isEnabled()) << name;
            action->trigger();
        };
        QComboBox* covers = Combo(d, "ComboBox1");

        // Each refused file must add a message and no cover, hence two messages and an empty list.
        for (const std::string& refused : {huge, text}) {
            nextImage = QString::fromStdString(refused);
            click("AddCoverAction");
        }
        EXPECT_EQ(open->messages.size(), 2);
        EXPECT_EQ(covers->count(), 0);
        nextImage = QString::fromStdString(pngFile);
        click("AddCoverAction");
        nextImage = QString::fromStdString(jpegFile);
        click("AddCoverAction");
        ASSERT_EQ(covers->count(), 2);
        // An added picture is labelled and typed as a front cover, whatever its file name.
        EXPECT_EQ(covers->itemText(1), "Front cover (2)");
        EXPECT_FALSE(d->findChild<QLabel*>("Image1")->pixmap().isNull());
        open->messages.clear();
        // Button2Click saves; no message means the save succeeded.
        open->dialog->Button2Click();
        EXPECT_TRUE(open->messages.isEmpty()) << open->messages.join('\n').toStdString();

        const std::string seen = Mutagen(path, script);
        // The same print format is run on the source files, so matching MD5 values prove the saved
        // data equals the files byte for byte. The JPEG gets image/jpeg even though it was added
        // the same way as the PNG.
        const std::string expected =
            Mutagen(pngFile, "import hashlib\nd = open(sys.argv[1], 'rb').read()\nprint(3, 'image/png', "
                             "len(d), hashlib.md5(d).hexdigest())\n") +
            Mutagen(jpegFile, "import hashlib\nd = open(sys.argv[1], 'rb').read()\nprint(3, 'image/jpeg', "
                              "len(d), hashlib.md5(d).hexdigest())\n");
        EXPECT_EQ(seen, expected);

        covers->setCurrentIndex(1);
        click("ExportCoverAction");
        // Export writes the selected picture's bytes unchanged.
        EXPECT_EQ(ReadAll(exportTo.toStdString()), jpeg);
        covers->setCurrentIndex(0);
        // Removes the PNG; after the second save only the JPEG is left.
        click("RemoveCoverAction");
        ASSERT_EQ(covers->count(), 1);
        open->dialog->Button2Click();
        EXPECT_EQ(Mutagen(path, script),
                  Mutagen(jpegFile, "import hashlib\nd = open(sys.argv[1], 'rb').read()\nprint(3, "
                                    "'image/jpeg', len(d), hashlib.md5(d).hexdigest())\n"));
        // Reopening reads from disk, proving the removal was saved and not only shown.
        auto reopened = Open(kind, path);
        EXPECT_EQ(Combo(reopened->dialog.get(), "ComboBox1")->count(), 1);
    }
}

// Monkey's Audio: pictures of the ID3v2 tag are listed first, then the APE tag's covers; an added
// cover becomes the APE tag's binary "Cover Art (Front)" item (replacing an older front cover),
// mutagen reads back what was added byte for byte, and the audio and other items stay.
TEST(TagDialogCovers, ApeCoversAddRemoveRoundTrip) {
    TempDir dir;
    const Bytes png = PngBytes(80, 40);
    const Bytes jpeg = JpegBytes(30, 30);
    const std::string pngFile = dir.write("new.png", png);
    const std::string jpegFile = dir.write("new.jpg", jpeg);
    const Bytes back = PngBytes(20, 20);
    // The stream carries no tag of its own; the tags are added around it below.
    const Bytes monkey = MonkeyFile({});
    // Flags 2 make Cover Art (Back) a binary item, whose value is a file name, a NUL and the
    // picture data; the script splits it the same way.
    const Bytes ape = ApeTag(
        2000,
        {{"Title", B("x")}, {"Cover Art (Back)", Cat({B("back.png"), {0}, back}), 2}, {"Notes", B("kept")}},
        true);
    const std::string path = dir.write(
        "c.ape", Cat({Id3v2(3, {{"APIC", Apic(0, "image/png", 3, B("id3 front"), back)}}), monkey, ape}));
    const std::string script = "import hashlib\nfrom mutagen.apev2 import APEv2\nfrom mutagen.id3 import "
                               "ID3\nt = APEv2(sys.argv[1])\n"
                               "for k in t.keys():\n    v = t[k]\n    if v.kind == 1:\n"
                               "        n, d = bytes(v).split(b'\\0', 1)\n"
                               "        print(k, n.decode(), len(d), hashlib.md5(d).hexdigest())\n"
                               "    else:\n        print(k, str(v))\n"
                               "print('APIC', len(ID3(sys.argv[1]).getall('APIC')))\n";
    // Prints length and MD5 in the same format as the script's last two fields, so its output can
    // be joined into the expected text.
    auto md5 = [](const std::string& file) {
        return Mutagen(file, "import hashlib\nd = open(sys.argv[1], 'rb').read()\nprint(len(d), "
                             "hashlib.md5(d).hexdigest())\n");
    };
    const std::string backFile = dir.write("back.png", back);

    auto open = Open(TagDialogKind::Ape, path);
    QWidget* d = open->dialog.get();
    QString nextImage;
    open->dialog->SetFileChoosers([&nextImage] { return nextImage; },
                                  [](const QString&) { return QString(); });
    auto click = [d](const char* name) {
        QAction* action = d->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        action->trigger();
    };
    QComboBox* covers = Combo(d, "ComboBox1");
    // The ID3v2 picture is listed before the APE tag's cover.
    ASSERT_EQ(covers->count(), 2);
    EXPECT_EQ(covers->itemText(0), "id3 front (1)");
    EXPECT_EQ(covers->itemText(1), "back.png (2)");

    nextImage = QString::fromStdString(pngFile);
    click("AddCoverAction");
    nextImage = QString::fromStdString(jpegFile);
    click("AddCoverAction"); // the tag holds one front cover: the JPEG replaces the PNG
    ASSERT_EQ(covers->count(), 3);
    EXPECT_EQ(covers->itemText(2), "Front cover (3)");
    EXPECT_FALSE(d->findChild<QLabel*>("Image1")->pixmap().isNull());
    open->dialog->Button2Click();
    EXPECT_TRUE(open->messages.isEmpty()) << open->messages.join('\n').toStdString();
    // Existing items keep their order and the new front cover comes last; APIC 1 shows the ID3v2
    // picture was kept.
    EXPECT_EQ(Mutagen(path, script), "Title x\nCover Art (Back) back.png " + md5(backFile) + "Notes kept\n" +
                                         "Cover Art (Front) Front cover " + md5(jpegFile) + "APIC 1\n");
    TAPEtag reread;
    ASSERT_TRUE(reread.ReadFromFile(path));
    // The APE tag now holds the back cover and the front cover, the JPEG in second place.
    ASSERT_EQ(reread.Pictures().size(), 2u);
    EXPECT_EQ(reread.Pictures()[1].data, jpeg);
    EXPECT_EQ(reread.Pictures()[1].mimeType, "image/jpeg");

    // Removing the ID3v2 picture and the back cover leaves the front cover alone.
    covers->setCurrentIndex(1);
    // Index 1 is removed before index 0, so removing it does not shift the index of the other
    // entry.
    click("RemoveCoverAction");
    covers->setCurrentIndex(0);
    click("RemoveCoverAction");
    ASSERT_EQ(covers->count(), 1);
    open->dialog->Button2Click();
    EXPECT_TRUE(open->messages.isEmpty()) << open->messages.join('\n').toStdString();
    // APIC 0: the ID3v2 picture is gone, while the APE items other than the back cover remain.
    EXPECT_EQ(Mutagen(path, script),
              "Title x\nNotes kept\nCover Art (Front) Front cover " + md5(jpegFile) + "APIC 0\n");
    auto reopened = Open(TagDialogKind::Ape, path);
    EXPECT_EQ(Combo(reopened->dialog.get(), "ComboBox1")->count(), 1);

    covers->setCurrentIndex(0);
    click("RemoveCoverAction");
    open->dialog->Button2Click();
    const Bytes after = ReadAll(path);
    // The Monkey's Audio stream comes right before the tag, unchanged.
    const auto at = std::search(after.begin(), after.end(), monkey.begin(), monkey.end());
    ASSERT_NE(at, after.end());
    const std::vector<std::uint8_t> rest(at + static_cast<std::ptrdiff_t>(monkey.size()), after.end());
    TAPEtag left;
    // The bytes after the stream are parsed as a tag from memory.
    ASSERT_TRUE(left.Read(MemorySource(rest)));
    EXPECT_EQ(left.Fields().title, "x");
    ASSERT_EQ(left.Items().size(), 2u);
    EXPECT_EQ(left.Items()[0].key, "Title");
    EXPECT_EQ(left.Items()[1].key, "Notes");
    // Nothing but the tag after the stream: the file had no ID3v1 tag and gains none.
    ASSERT_EQ(left.Size() + 32, rest.size());
    EXPECT_EQ(std::string(rest.end() - 32, rest.end() - 24), "APETAGEX");
}
