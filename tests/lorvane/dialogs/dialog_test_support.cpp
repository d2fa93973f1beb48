/*
 * Helpers that open a tag dialog for a test, read or set its controls by object name, and build
 * fixture files. Open keeps the dialog in a heap holder whose message list collects what the
 * dialog would otherwise show, so a test can check warnings as text. The control lookups use
 * findChild and record a non-fatal gtest failure when a control is absent. The test then goes on
 * and gets a null pointer, empty text or "<no row>". Mutagen and MakeOgg shell out to python3 and
 * ffmpeg through RunCommand; the other fixtures are built in memory as Bytes.
 */
#include "lorvane/dialogs/dialog_test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

namespace lvtest {

std::unique_ptr<OpenDialog> Open(lorvane::TagDialogKind kind, const std::string& path) {
    auto open = std::make_unique<OpenDialog>();
    open->dialog.reset(lorvane::CreateTagDialog(kind, path, nullptr));
    // The parent is null and the holder's unique_ptr owns the dialog, so WA_DeleteOnClose is
    // turned off to keep closing from deleting it a second time.
    open->dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // The lambda captures the heap holder rather than the unique_ptr. The unique_ptr is moved out
    // on return, but the holder it points to stays at the same address.
    OpenDialog* raw = open.get();
    open->dialog->SetMessageSink([raw](QWidget*, const QString& text) { raw->messages << text; });
    return open;
}

// findChild searches all descendants by object name. A miss records a non-fatal failure naming the
// control and still returns null, so callers must cope with null.
template <class T> T* Child(QWidget* dialog, const char* name) {
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QLineEdit* Box(QWidget* dialog, const char* name) {
    return Child<QLineEdit>(dialog, name);
}

QPlainTextEdit* Memo(QWidget* dialog, const char* name) {
    return Child<QPlainTextEdit>(dialog, name);
}

QComboBox* Combo(QWidget* dialog, const char* name) {
    return Child<QComboBox>(dialog, name);
}

QTabWidget* Pages(QWidget* dialog) {
    return Child<QTabWidget>(dialog, "PageControl1");
}

QStringList PageCaptions(QWidget* dialog) {
    QStringList captions;
    QTabWidget* pages = Pages(dialog);
    // The null check in the loop condition gives an empty list when the tab widget is missing.
    for (int i = 0; pages && i < pages->count(); ++i)
        captions << pages->tabText(i);
    return captions;
}

QString InfoValue(QWidget* dialog, const QString& caption) {
    QTabWidget* pages = Pages(dialog);
    // The last tab is taken as the info page; with zero tabs, widget(-1) yields null and the
    // result is "<no row>".
    QWidget* info = pages ? pages->widget(pages->count() - 1) : nullptr;
    if (!info)
        return QStringLiteral("<no row>");
    // A row counts only when a label's text equals the caption exactly and its buddy is a line
    // edit; the first such label wins.
    for (QLabel* label : info->findChildren<QLabel*>())
        if (label->text() == caption)
            if (auto* box = qobject_cast<QLineEdit*>(label->buddy()))
                return box->text();
    return QStringLiteral("<no row>");
}

QString ControlText(QWidget* dialog, const char* name) {
    QWidget* w = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    // qobject_cast of a null pointer is null, so an unknown name falls through all three casts to
    // the failure.
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex() < 0 ? QStringLiteral("<none>") : combo->currentText();
    ADD_FAILURE() << "no control " << name;
    return {};
}

void SetControlText(QWidget* dialog, const char* name, const QString& text) {
    QWidget* w = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(combo->findText(text));
    else
        ADD_FAILURE() << "no control " << name;
}

std::string Mutagen(const std::string& path, const std::string& script) {
    std::string out;
    // The script runs after importing sys and mutagen, with the file path as its one argument in
    // sys.argv[1]; its printed output is what this returns.
    std::string cmd = "/usr/bin/python3 -c " + Quote("import sys, mutagen\n" + script) + " " + Quote(path);
    // A non-zero exit is only a non-fatal failure that prints the command; whatever output was
    // captured is still returned.
    EXPECT_EQ(RunCommand(cmd, &out), 0) << cmd;
    return out;
}

Bytes Mp3WithTags() {
    // An ID3v2.3 tag with four text frames and 64 bytes of padding, then 40 MPEG frames, then an
    // ID3v1 tag. Its title, artist and track differ from the v2 frames, so a shown value tells
    // which tag it came from.
    return Cat({Id3v2(3,
                      {Latin1Frame("TIT2", "Title2"), Latin1Frame("TPE1", "Artist2"),
                       Latin1Frame("TRCK", "5"), Latin1Frame("TCOM", "Composer2")},
                      64),
                MpegFrames(40), Id3v1("T1", "A1", "Al1", "1999", "C1", 7, 17)});
}

Bytes MonkeyFile(const Bytes& tags) {
    // A "MAC " magic, then 16-bit and 32-bit little-endian header fields, then 2000 bytes of 0x11;
    // the given tag bytes are appended last.
    Bytes h = B("MAC ");
    PutLe16(h, 3990);
    PutLe16(h, 2000);
    PutLe16(h, 4 | 16);
    PutLe16(h, 2);
    PutLe32(h, 44100);
    PutLe32(h, 0);
    PutLe32(h, 0);
    PutLe32(h, 10);
    PutLe32(h, 1000);
    PutLe32(h, 16384);
    PutLe32(h, 3);
    return Cat({h, Bytes(2000, 0x11), tags});
}

std::string MakeOgg(const TempDir& dir, const std::string& name, const std::string& metadata) {
    std::string path = dir.path(name);
    // Two seconds of a 330 Hz sine, stereo, encoded with libvorbis. -nostdin keeps ffmpeg off
    // stdin and -y overwrites an existing file. metadata is spliced in as it stands, so it must
    // already be valid, quoted ffmpeg arguments.
    std::string cmd = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=330:duration=2 -ac 2 "
                      "-c:a libvorbis " +
                      metadata + " " + Quote(path);
    // A failed run is only recorded; the path is returned either way.
    EXPECT_EQ(RunCommand(cmd), 0) << cmd;
    return path;
}

static Bytes Encoded(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(200, 60, 40));
    gradient.setColorAt(1, QColor(40, 40, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(240, 220, 160));
    // A gradient with a centred ellipse half the image's width and height, so the pixels vary
    // across the image.
    painter.drawEllipse(QPointF(width / 2.0, height / 2.0), width / 4.0, height / 4.0);
    // The painter must end before the image is saved, because it is still active on the image
    // until then.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The encoding goes into memory through a QBuffer; if saving fails, the returned bytes are
    // empty.
    image.save(&buffer, format);
    return Bytes(bytes.begin(), bytes.end());
}

Bytes PngBytes(int width, int height) {
    return Encoded(width, height, "PNG");
}

Bytes JpegBytes(int width, int height) {
    return Encoded(width, height, "JPEG");
}

} // namespace lvtest
