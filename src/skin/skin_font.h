#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

class QFont;

// One font as a skin describes it. Kept apart from QFont so the package can be read without a
// display (vornelctl skin-info).
struct TSkinFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Size = 8;     // points, as on a 96 dpi screen
    qint64 Color = 0; // Windows colour value: 0x00BBGGRR
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TSkinFont&) const = default;
};

// The text of a font part: UTF-8 or UTF-16 with a byte-order mark, else the legacy code page.
// False for bytes that are no text at all (NUL or other control bytes, odd-sized UTF-16).
bool DecodeFontText(const QByteArray& bytes, QString& text);

// Reads prefix + "FontN", "FontS", "FontC", "FontF" from section of an ini text. Section and key names
// match in any letter case; absent or unreadable keys keep the defaults.
TSkinFont ReadSkinFont(const QString& iniText, const QString& section, const QString& prefix);

// "fsBold,fsItalic"-style text for a spec (what FontF holds).
QString SkinFontStyleText(const TSkinFont& spec);

QColor SkinFontColor(const TSkinFont& spec);

// The font to paint with. Skins are drawn in pixels, so the size is fixed in pixels as Windows shows
// it at 96 dpi, times zoom (the double size). A face the system lacks ("MS Sans Serif") falls back to
// a similar installed face that fontconfig chooses for its kind (sans, serif or monospace).
QFont MakeSkinFont(const TSkinFont& spec, int zoom = 1);
