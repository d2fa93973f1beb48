/*
 * Lists the single-byte code pages this system can decode and looks for a byte string to preview
 * in them. List-type files give their first 8-bit line that is not UTF-8; other files give the
 * title or artist of an ID3v1 tag. PreviewLegacyText then decodes such bytes in the chosen code
 * page onto one line.
 */
#include "ui/options/legacy_text_sample.h"

#include "core/name_helpers.h"
#include "core/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Only files actually opened count toward this limit; links and non-files are skipped without
// counting.
constexpr int kMaxFiles = 40;
// Only the first 64 KiB of a list file are searched for a line.
constexpr qint64 kMaxListBytes = 64 * 1024;
constexpr int kId3v1Size = 128;

bool IsEightBitText(const QByteArray& bytes) {
    const bool high = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    // Pure ASCII and valid UTF-8 both give false, so only bytes that need a code page qualify.
    return high && !IsValidUtf8(bytes);
}

QByteArray LineSample(QFile& file) {
    const QByteArray bytes = file.read(kMaxListBytes);
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray text = line.trimmed();
        if (IsEightBitText(text))
            return text;
    }
    return {};
}

// ID3v1: "TAG", then title (30 bytes) and artist (30 bytes), NUL-padded.
QByteArray Id3v1Sample(QFile& file) {
    if (file.size() < kId3v1Size || !file.seek(file.size() - kId3v1Size))
        return {};
    const QByteArray tag = file.read(kId3v1Size);
    if (tag.size() != kId3v1Size || !tag.startsWith("TAG"))
        return {};
    for (int offset : {3, 33}) {
        QByteArray field = tag.mid(offset, 30);
        // A field shorter than 30 bytes ends at its first NUL; a full field has none and is kept
        // whole.
        const qsizetype end = field.indexOf('\0');
        if (end >= 0)
            field.truncate(end);
        field = field.trimmed();
        if (IsEightBitText(field))
            return field;
    }
    return {};
}

} // namespace

QStringList LegacyCodePageChoices() {
    QStringList choices;
    for (const char* name : {"windows-1251", "windows-1250", "windows-1252", "windows-1253", "windows-1254",
                             "windows-1255", "windows-1256", "windows-1257", "windows-1258", "IBM866",
                             "ISO-8859-1", "ISO-8859-2", "ISO-8859-5", "ISO-8859-15", "KOI8-R", "KOI8-U"}) {
        if (QStringDecoder(name).isValid())
            choices << QString::fromLatin1(name);
    }
    return choices;
}

QByteArray FindLegacySample(const QStringList& paths) {
    int looked = 0;
    for (const QString& path : paths) {
        if (looked >= kMaxFiles)
            break;
        if (IsLink(path))
            continue;
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        ++looked;
        const QString ext = QFileInfo(path).suffix().toLower();
        // The extension alone picks the reader: cue, m3u, vnpl and txt are read as lines, and
        // anything else is probed for an ID3v1 tag.
        const bool list = ext == QLatin1String("cue") || ext == QLatin1String("m3u") ||
                          ext == QLatin1String("vnpl") || ext == QLatin1String("txt");
        const QByteArray sample = list ? LineSample(file) : Id3v1Sample(file);
        if (!sample.isEmpty())
            return sample;
    }
    return {};
}

QByteArray BuiltInLegacySample() {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(QStringLiteral("Кино - Группа крови (Пример)"));
}

QString PreviewLegacyText(const QByteArray& bytes, const QString& codePage) {
    QStringDecoder decoder(codePage.toUtf8().constData());
    // A code page this system cannot decode falls back to Latin-1, one character per byte.
    QString text = decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
    for (QChar& c : text) {
        // Control characters that simplified would keep become spaces; for example the bytes A,
        // 0x01, B preview as "A B".
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return text.simplified();
}
