#include "playlist/list_text.h"

#include "core/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <vector>

namespace {

// A list of a million tracks stays well below this; anything larger is not a list.
constexpr qint64 kMaxListFileSize = qint64(1) << 30;

inline char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

} // namespace

qsizetype AsciiIndexOf(QStringView text, QStringView needle, qsizetype from) {
    const qsizetype n = needle.size();
    if (from < 0)
        from = 0;
    if (n == 0)
        return from <= text.size() ? from : -1;
    const char16_t first = AsciiLower(needle[0].unicode());
    const char16_t* t = text.utf16();
    const char16_t* k = needle.utf16();
    for (qsizetype i = from; i + n <= text.size(); ++i) {
        if (AsciiLower(t[i]) != first)
            continue;
        qsizetype j = 1;
        while (j < n && AsciiLower(t[i + j]) == AsciiLower(k[j]))
            ++j;
        if (j == n)
            return i;
    }
    return -1;
}

bool AsciiEquals(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i].unicode()) != AsciiLower(b[i].unicode()))
            return false;
    }
    return true;
}

std::optional<QByteArray> ReadListFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > kMaxListFileSize)
        return std::nullopt;
    return file.readAll();
}

namespace {

// The byte ranges of the lines: a line ends at LF, its CRs are dropped later, and a last piece that
// holds nothing but CRs is no line. Line ends are ASCII bytes, which neither UTF-8 nor a legacy code
// page uses inside a character, so decoding line by line gives the text of decoding the whole file.
std::vector<QByteArrayView> ByteLines(const QByteArray& bytes) {
    std::vector<QByteArrayView> pieces;
    const QByteArrayView all(bytes);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0) {
            const QByteArrayView rest = all.sliced(start);
            if (rest.count('\r') != rest.size())
                pieces.push_back(rest);
            break;
        }
        pieces.push_back(all.sliced(start, end - start));
        start = end + 1;
    }
    return pieces;
}

QString WithoutCr(QByteArrayView piece) {
    QByteArray line = piece.toByteArray();
    line.replace("\r", "");
    return QString::fromLatin1(line);
}

template <typename Decoder> QString DecodeLine(Decoder& decoder, QByteArrayView piece) {
    if (piece.endsWith('\r'))
        piece.chop(1); // the usual CR LF: no copy needed
    if (!piece.contains('\r'))
        return decoder.decode(piece);
    QByteArray line = piece.toByteArray();
    line.replace("\r", "");
    return decoder.decode(line);
}

} // namespace

QStringList DecodeListLines(const QByteArray& bytes) {
    // Decoding whole lines straight from the file's bytes spares a copy of the whole text, which
    // matters for lists of many thousands of tracks. The result is DecodeLegacyText + SplitTextLines.
    const std::vector<QByteArrayView> pieces = ByteLines(bytes);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(pieces.size()));
    // Only a byte-order mark at the very start of the file is skipped; one starting a later line is text.
    QStringDecoder first(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringDecoder later(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    bool valid = true;
    for (size_t i = 0; i < pieces.size() && valid; ++i) {
        QStringDecoder& decoder = i == 0 ? first : later;
        lines.append(DecodeLine(decoder, pieces[i]));
        valid = !decoder.hasError();
    }
    if (valid)
        return lines;

    lines.clear();
    QStringDecoder legacy(LegacyCodePage().toUtf8().constData());
    for (QByteArrayView piece : pieces)
        lines.append(legacy.isValid() ? DecodeLine(legacy, piece) : WithoutCr(piece));
    return lines;
}

QString ListFolder(const QString& listPath) {
    QString folder = QFileInfo(listPath).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString UpperExtension(const QString& path) {
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

QString LocalSeparators(QString path) {
    return path.replace(u'\\', u'/');
}
