#pragma once

#include "skin/skin_package.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>

// Widgets need one QApplication for the whole test program; made on first use, on the offscreen
// platform the test environment selects.
inline QApplication& EnsureApp() {
    static int argc = 1;
    static char name[] = "skin_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A fixture base listed before any widget member, so the application exists before them.
struct AppFirst {
    AppFirst() { EnsureApp(); }
};

inline QByteArray BmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

inline QByteArray BmpBytes(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return BmpBytes(image);
}

// A small valid package: every image a distinct plain colour, fonts given in both sections.
inline TSkinPackage MakeTestPackage(const QString& name = QStringLiteral("Test skin")) {
    TSkinPackage package;
    package.Header.SkinName = name;
    for (int i = 0; i < SkinControlCount; ++i) {
        TControlPlace& p = package.Header.Places[i];
        p.NormVisible = true;
        p.NormLeft = i * 3;
        p.NormTop = i;
        p.NormWidth = 20 + i;
        p.NormHeight = 10;
        p.MiniVisible = i % 2 == 0;
    }
    for (int i = 0; i < SkinPartCount; ++i) {
        if (i == spMainFonts)
            package.Parts[i] =
                "[main]\r\nRsFontN=DejaVu Sans\r\nRsFontS=9\r\nRsFontC=255\r\nRsFontF=fsBold\r\n";
        else if (i == spListFonts)
            package.Parts[i] = "[list]\r\nTSLFontF=fsBold,fsItalic\r\n";
        else
            package.Parts[i] = BmpBytes(30 + i, 20 + i, QColor(i * 10, 100, 200 - i * 5));
    }
    return package;
}
