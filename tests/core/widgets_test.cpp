/*
 * Exercises the widget helpers: loading pictures by extension, cutting regions from colour-keyed
 * bitmaps, building and copying menus, the stays-on-top flag, clamping a dragged rectangle to a
 * work area, and the folder picker. Picture tests write their inputs into one temporary folder,
 * reached through Folder(), that lives for the whole run. The folder test queues a timer before
 * calling BrowseForFolder, so the timer answers the modal dialog from inside that dialog's event
 * loop.
 */
#include "core/widgets/browse_folder.h"
#include "core/widgets/menu_helpers.h"
#include "core/widgets/picture.h"
#include "core/widgets/window_helpers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// One temporary folder shared by every test. The function-local static is made on first use and
// removed at program exit, so files written by earlier tests are still there for later ones.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// Writes a 4x3 picture in the given Qt format and returns its path, since the size is what the
// load tests check. A failed save is reported with the file name, but the path is still returned.
QString SavedPicture(const QString& name, const char* format) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(1, 1, qRgb(255, 0, 0));
    const QString path = Folder().path() + u'/' + name;
    EXPECT_TRUE(image.save(path, format)) << name.toStdString();
    return path;
}

// Answers the next folder dialog: accepts it on folder, or cancels it when folder is empty.
void AnswerFolderDialog(const QString& folder) {
    // The timer has no parent, so it outlives this call. It fires every 20 ms until it finds a
    // visible folder dialog, then schedules its own deletion.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, folder] {
        // The caller opens the dialog only after this returns, so these ticks run inside the modal
        // dialog's event loop. Each tick scans the top-level widgets for the dialog.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Выберите папку"));
            if (folder.isEmpty()) {
                dialog->reject();
            } else {
                // Typed as a whole path: the dialog's folder model fills in the background, so a
                // selection made through it may not have landed yet when the dialog is accepted.
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                // Clearing any selection in the list leaves the typed path as the only choice the
                // dialog can take.
                if (auto* view = dialog->findChild<QListView*>(QStringLiteral("listView")))
                    view->clearSelection();
                edit->setText(folder);
                static_cast<QDialog*>(dialog)->accept();
            }
            // Deleting the timer and returning after the first matching dialog means one call
            // answers exactly one dialog.
            timer->deleteLater();
            return;
        }
    });
    timer->start(20);
}

// Regions built from different rectangles can cover the same pixels.
bool SameArea(const QRegion& a, const QRegion& b) {
    // Two equal regions XOR to nothing, so this compares the covered pixels however each region is
    // split into rectangles.
    return a.xored(b).isEmpty();
}

} // namespace

// Each pair is a file name with a mixed-case extension and the Qt format used to write it. Loading
// must give back the 4x3 size and clear the error string, which starts non-empty to show that it
// gets overwritten.
TEST(Pictures, KnownExtensionsLoadInAnyCase) {
    for (const auto& [name, format] : {std::pair{"a.png", "png"},
                                       {"b.JPG", "jpeg"},
                                       {"c.jpeg", "jpeg"},
                                       {"d.bmp", "bmp"},
                                       {"f.ico", "ico"}}) {
        QString error = "stale";
        const QImage image = LoadPictureAsBitmap(SavedPicture(name, format), &error);
        EXPECT_EQ(image.size(), QSize(4, 3)) << name;
        EXPECT_TRUE(error.isEmpty()) << name;
    }
    // Qt writes no GIF: a 1x1 one made by hand (GIF89a, global colour table, one LZW-coded pixel).
    QFile gif(Folder().path() + "/e.Gif");
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    // The length 35 is passed explicitly because the bytes contain zeros, which would otherwise
    // end the literal early.
    gif.write(QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00"
                         "\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                         35));
    gif.close();
    QString error;
    EXPECT_EQ(LoadPictureAsBitmap(gif.fileName(), &error).size(), QSize(1, 1)) << error.toStdString();
}

TEST(Pictures, UnknownExtensionGivesThePictureError) {
    QString error;
    // The error names the extension after a dot. A name without an extension gives just the dot,
    // and a non-ASCII extension appears unchanged.
    EXPECT_TRUE(LoadPictureAsBitmap(Folder().path() + "/cover.tiff", &error).isNull());
    EXPECT_EQ(error, "Unknown picture file extension (.tiff)");
    EXPECT_TRUE(LoadPictureAsBitmap(Folder().path() + "/noext", &error).isNull());
    EXPECT_EQ(error, "Unknown picture file extension (.)");
    EXPECT_TRUE(LoadPictureAsBitmap(QString::fromUtf8("/обложка.рис"), &error).isNull());
    EXPECT_EQ(error, QString::fromUtf8("Unknown picture file extension (.рис)"));
}

TEST(Pictures, UnreadableFilesFailWithAReason) {
    QFile broken(Folder().path() + "/broken.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG\r\n\x1a\n garbage");
    broken.close();
    QString error;
    // A PNG signature followed by junk fails to decode, and a missing file fails too. Both must
    // leave a reason in the error.
    EXPECT_TRUE(LoadPictureAsBitmap(broken.fileName(), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(LoadPictureAsBitmap(Folder().path() + "/missing.jpg", &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    // A null error pointer must be accepted when the extension is unsupported.
    EXPECT_TRUE(LoadPictureAsBitmap(Folder().path() + "/skin.wmf", nullptr).isNull());
}

// Pixels equal to the key are left out, while every other colour, however dark, joins the region.
// Row 0 reads key, two pixels, key, one pixel, which gives the runs at x=1 width 2 and x=4 width
// 1.
TEST(Regions, RunsOfOpaquePixelsMakeTheRegion) {
    const QRgb key = qRgb(255, 0, 255);
    QImage image(5, 2, QImage::Format_RGB32);
    image.fill(key);
    // Row 0: pixels 1-2 and 4 (the run at the right edge); row 1: nothing.
    image.setPixel(1, 0, qRgb(0, 0, 0));
    image.setPixel(2, 0, qRgb(1, 2, 3));
    image.setPixel(4, 0, qRgb(9, 9, 9));
    const QRegion region = RegionFromBitmap(image, key);
    EXPECT_TRUE(SameArea(region, QRegion(1, 0, 2, 1) + QRegion(4, 0, 1, 1)));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(3, 0)));

    // An image filled only with the key, and a null image, both give empty regions. Once filled
    // black, the whole 3x3 image is covered. The image here is ARGB32, unlike the RGB32 one above.
    QImage all(3, 3, QImage::Format_ARGB32);
    all.fill(key);
    EXPECT_TRUE(RegionFromBitmap(all, key).isEmpty());
    EXPECT_TRUE(RegionFromBitmap(QImage(), key).isEmpty());
    all.fill(qRgb(0, 0, 0));
    EXPECT_TRUE(SameArea(RegionFromBitmap(all, key), QRegion(0, 0, 3, 3)));
}

// Three items record their index when triggered, and a separator goes before the third. The order
// is therefore Skin 0, Skin 1, separator, Skin 2, so copy 3 is Skin 2.
TEST(Menus, AddedEntriesRunTheirHandlerAndCopyTheTemplate) {
    QMenu tray;
    QMenu skins;
    int chosen = -1;
    for (int i = 0; i < 3; ++i)
        AddMenuItem(&skins, nullptr, QString("Skin %1").arg(i), [&chosen, i] { chosen = i; });
    skins.insertSeparator(skins.actions().at(2));
    // Passing a source menu makes the new entry a submenu built from copies of its actions. The
    // copies still run the original handlers.
    QAction* sub = AddMenuItem(&tray, &skins, QString::fromUtf8("Скины"));
    ASSERT_NE(sub->menu(), nullptr);
    const QList<QAction*> copies = sub->menu()->actions();
    ASSERT_EQ(copies.size(), 4);
    EXPECT_EQ(copies[0]->text(), "Skin 0");
    EXPECT_TRUE(copies[2]->isSeparator());
    copies[3]->trigger();
    EXPECT_EQ(chosen, 2);
    copies[1]->trigger();
    EXPECT_EQ(chosen, 1);

    QMenu target;
    CopyMenuItems(&skins, &target);
    // Copying a menu onto itself leaves its four entries as they are, as the count asserted next
    // shows.
    CopyMenuItems(&target, &target);
    ASSERT_EQ(target.actions().size(), 4);
    target.actions()[0]->trigger();
    EXPECT_EQ(chosen, 0);
    // Without a menu to add to, AddMenuItem returns null.
    EXPECT_EQ(AddMenuItem(nullptr, nullptr, "x"), nullptr);
}

TEST(Windows, TopMostKeepsPlaceAndVisibility) {
    QWidget window;
    window.setGeometry(40, 50, 120, 80);
    window.show();
    // Changing the stays-on-top flag must keep the window shown and in place. A bare
    // setWindowFlags call would hide the widget.
    SetTopMost(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(40, 50, 120, 80));
    SetTopMost(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    // A null window must be accepted. TrimWorkingSet is only called to show that it runs.
    SetTopMost(nullptr, true);
    TrimWorkingSet();
}

TEST(Windows, DraggedRectangleIsClampedToTheWorkArea) {
    const QRect area(0, 0, 1000, 700);
    struct Case {
        QRect proposed, expected;
    };
    // Worked case: x 900 plus width 300 passes the right edge at 1000, so x becomes 1000-300=700;
    // y 650 plus 400 passes 700, so y becomes 300. When the rectangle is larger than the area,
    // right and bottom are aligned last, so x = 1000-1200 = -200.
    const Case cases[] = {
        {QRect(100, 100, 300, 400), QRect(100, 100, 300, 400)},     // inside: unchanged
        {QRect(-50, -20, 300, 400), QRect(0, 0, 300, 400)},         // off left and top
        {QRect(900, 650, 300, 400), QRect(700, 300, 300, 400)},     // off right and bottom
        {QRect(-10, -10, 1200, 800), QRect(-200, -100, 1200, 800)}, // larger: right and bottom win
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampToWorkArea(c.proposed, area), c.expected) << c.proposed.x() << "," << c.proposed.y();
    const QRect offset(50, 30, 800, 600); // an area that does not start at the origin
    // In an area at (50,30) of size 800x600, x 900 moves to 50+800-100=750 and y 700 moves to
    // 30+600-100=530.
    EXPECT_EQ(ClampToWorkArea(QRect(0, 0, 100, 100), offset), QRect(50, 30, 100, 100));
    EXPECT_EQ(ClampToWorkArea(QRect(900, 700, 100, 100), offset), QRect(750, 530, 100, 100));
}

TEST(Windows, FolderBrowseGivesTheFolderWithASlashOrNothing) {
    // Each answer is queued before BrowseForFolder opens its dialog. Cancelling gives an empty
    // string, and accepting gives the folder with a trailing slash.
    AnswerFolderDialog(QString());
    EXPECT_EQ(BrowseForFolder(nullptr, Folder().path()), QString());
    AnswerFolderDialog(Folder().path());
    EXPECT_EQ(BrowseForFolder(nullptr, Folder().path()), Folder().path() + u'/');
}
