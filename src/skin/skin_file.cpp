/*
 * Reads a skin package from a seekable device piece by piece: the header and 1x parts in one read,
 * then the 2x index and single 2x parts by offset.
 */
#include "skin/skin_file.h"

#include <QIODevice>

namespace {

// Exactly size bytes at offset, or nothing: a file cut short since its sizes were read yields no part.
QByteArray ReadAt(QIODevice& package, qint64 offset, qint64 size) {
    // Comparing size with the bytes left after offset, rather than adding the two, keeps a huge
    // size from overflowing.
    if (offset < 0 || size <= 0 || size > package.size() - offset || !package.seek(offset))
        return {};
    QByteArray bytes = package.read(size);
    return bytes.size() == size ? bytes : QByteArray();
}

} // namespace

QByteArray ReadSkinBase(QIODevice& package) {
    const QByteArray header = ReadAt(package, 0, SkinHeaderSize);
    const qint64 end = SkinPartsEnd(header, package.size());
    if (end < 0)
        return package.seek(0) ? package.read(SkinHeaderSize) : QByteArray();
    return ReadAt(package, 0, end);
}

bool ReadHiResIndex(QIODevice& package, TSkinHiResIndex& index) {
    index = TSkinHiResIndex();
    const qint64 total = package.size();
    const qint64 end = SkinPartsEnd(ReadAt(package, 0, SkinHeaderSize), total);
    if (end < 0)
        return false;
    // The 2x header read is cut to the bytes left after the 1x parts; with none left it reads
    // nothing and the parser decides.
    const QByteArray hiResHeader = ReadAt(package, end, qMin<qint64>(SkinHiResHeaderSize, total - end));
    return ParseHiResIndex(hiResHeader, end, total, index);
}

QByteArray ReadHiResPart(QIODevice& package, const TSkinHiResIndex& index, int part) {
    if (part < 0 || part >= SkinPartCount)
        return {};
    return ReadAt(package, index.Offsets[part], index.Sizes[part]);
}
