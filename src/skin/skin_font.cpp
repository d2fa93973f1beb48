/*
 * Turns a skin's font text into font specs, and specs into painting fonts. DecodeFontText yields
 * the ini text, ReadSkinFont pulls one prefix's four keys from it, and MakeSkinFont sizes the spec
 * in pixels and adds a fallback face by kind when the named one is not installed.
 * SkinFontStyleText and SkinFontColor turn a spec back into its FontF text and its colour.
 */
#include "skin/skin_font.h"

#include "core/text_codec.h"
#include "skin/skin_ini.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringDecoder>

namespace {

// Tab, CR and LF are the only characters below 0x20 a text may hold; a NUL or any other control
// character marks bytes that are no text.
bool HasControlCharacters(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return true;
    }
    return false;
}

enum class FaceKind { Sans, Serif, Mono };

// Mono words are tried first, and a serif word counts only without "sans", so a face named like "X
// Sans Serif" stays Sans.
FaceKind KindOfFace(const QString& face) {
    static const char* const serif[] = {"times", "georgia", "serif", "cambria", "garamond", "book antiqua"};
    static const char* const mono[] = {"courier", "consolas", "lucida console",
                                       "mono",    "fixedsys", "terminal"};
    const QString lower = face.toLower();
    for (const char* word : mono) {
        if (lower.contains(QLatin1String(word)))
            return FaceKind::Mono;
    }
    for (const char* word : serif) {
        if (lower.contains(QLatin1String(word)) && !lower.contains(QLatin1String("sans")))
            return FaceKind::Serif;
    }
    return FaceKind::Sans;
}

} // namespace

bool DecodeFontText(const QByteArray& bytes, QString& text) {
    QString decoded;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        decoded = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The BOM is two bytes, so an odd total means an odd payload, half a UTF-16 code unit.
        if (bytes.size() % 2 != 0)
            return false;
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        decoded = decoder(bytes.mid(2));
        if (decoder.hasError())
            return false;
    } else {
        decoded = DecodeLegacyText(bytes);
    }
    if (HasControlCharacters(decoded))
        return false;
    // text is touched only on success.
    text = decoded;
    return true;
}

TSkinFont ReadSkinFont(const QString& iniText, const QString& section, const QString& prefix) {
    TSkinFont spec;
    const QString name = SkinIniValue(iniText, section, prefix + QStringLiteral("FontN"));
    if (!name.isEmpty())
        spec.Name = name;
    bool ok = false;
    // An absent key reads as a null string, which fails toInt and keeps the default.
    const int size = SkinIniValue(iniText, section, prefix + QStringLiteral("FontS")).toInt(&ok);
    // A size no one can read is as good as absent.
    if (ok && size > 0 && size <= 200)
        spec.Size = size;
    const qint64 color = SkinIniValue(iniText, section, prefix + QStringLiteral("FontC")).toLongLong(&ok);
    if (ok && color >= 0 && color <= 0xFFFFFF)
        spec.Color = color;
    const QString style = SkinIniValue(iniText, section, prefix + QStringLiteral("FontF"));
    // The flags are set from the text on every call, so an absent FontF gives all four false; the
    // words match in any case, e.g. "FSBOLD,fsItalic" sets Bold and Italic.
    spec.Bold = style.contains(QLatin1String("fsBold"), Qt::CaseInsensitive);
    spec.Italic = style.contains(QLatin1String("fsItalic"), Qt::CaseInsensitive);
    spec.Underline = style.contains(QLatin1String("fsUnderline"), Qt::CaseInsensitive);
    spec.StrikeOut = style.contains(QLatin1String("fsStrikeOut"), Qt::CaseInsensitive);
    return spec;
}

QString SkinFontStyleText(const TSkinFont& spec) {
    QStringList parts;
    if (spec.Bold)
        parts << QStringLiteral("fsBold");
    if (spec.Italic)
        parts << QStringLiteral("fsItalic");
    if (spec.Underline)
        parts << QStringLiteral("fsUnderline");
    if (spec.StrikeOut)
        parts << QStringLiteral("fsStrikeOut");
    return parts.join(QLatin1Char(','));
}

QColor SkinFontColor(const TSkinFont& spec) {
    const auto value = static_cast<quint32>(spec.Color);
    // The low byte is red: 0x123456 gives red 0x56, green 0x34, blue 0x12; any byte above these
    // three is masked off.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QFont MakeSkinFont(const TSkinFont& spec, int zoom) {
    QFont font(spec.Name);
    const FaceKind kind = KindOfFace(spec.Name);
    font.setStyleHint(kind == FaceKind::Mono    ? QFont::Monospace
                      : kind == FaceKind::Serif ? QFont::Serif
                                                : QFont::SansSerif);
    if (!QFontDatabase::hasFamily(spec.Name)) {
        // fontconfig resolves the generic names to the best installed face of that kind.
        const QString generic = kind == FaceKind::Mono    ? QStringLiteral("monospace")
                                : kind == FaceKind::Serif ? QStringLiteral("serif")
                                                          : QStringLiteral("sans-serif");
        const QString similar = QFontInfo(QFont(generic)).family();
        // The named face stays first in the list, with the installed face resolved for the generic
        // name after it.
        font.setFamilies({spec.Name, similar});
    }
    // Points to pixels at 96 dpi, rounded: 8 pt gives (768 + 36) / 72 = 11 px, 22 px at zoom 2;
    // the qMax calls keep a size or zoom of 0 from making a zero-pixel font.
    font.setPixelSize(qMax(1, (spec.Size * 96 + 36) / 72) * qMax(1, zoom));
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    font.setUnderline(spec.Underline);
    font.setStrikeOut(spec.StrikeOut);
    return font;
}
