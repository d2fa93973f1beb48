// Shortcut targets: Windows shell links read per [MS-SHLLINK] and freedesktop Type=Link entries.
#include "name_helpers.h"

#include "byte_view.h"
#include "text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Shortcuts are small; anything larger is not one.
constexpr qint64 kMaxShortcutSize = 1 << 20;

// [MS-SHLLINK] 2.1: header size and the shell link class id.
constexpr uint32_t kHeaderSize = 0x4C;
// Compared against the 16 bytes at offset 4 of the header.
const char kLinkClsid[] = "\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46";

// 2.1.1 LinkFlags.
constexpr uint32_t kHasLinkTargetIdList = 0x01;
constexpr uint32_t kHasLinkInfo = 0x02;
constexpr uint32_t kHasName = 0x04;
constexpr uint32_t kHasRelativePath = 0x08;
constexpr uint32_t kIsUnicode = 0x80;

// 2.3 LinkInfoFlags.
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr uint32_t kCommonNetworkRelativeLinkAndPathSuffix = 0x02;

// A NUL-terminated 8-bit string at base + offset inside [base, end); offset 0 means absent.
QString AnsiString(const ByteView& view, qsizetype base, qsizetype offset, qsizetype end) {
    // An offset that is zero or negative, or that reaches end, yields an empty string.
    if (offset <= 0 || base + offset >= end)
        return {};
    offset += base;
    const QByteArray bytes = view.Slice(offset, end - offset);
    const qsizetype nul = bytes.indexOf('\0');
    // Without a NUL the string runs to end; DecodeLegacyText takes UTF-8 when it is valid and the
    // legacy code page otherwise.
    return DecodeLegacyText(nul < 0 ? bytes : bytes.left(nul));
}

// A NUL-terminated UTF-16LE string at base + offset inside [base, end); offset 0 means absent.
QString UnicodeString(const ByteView& view, qsizetype base, qsizetype offset, qsizetype end) {
    if (offset <= 0 || base + offset >= end)
        return {};
    offset += base;
    QString text;
    // Stops at a zero unit, at end or at the view's edge, so an unterminated string ends at the
    // boundary.
    for (qsizetype at = offset; at + 1 < end && view.Has(at, 2); at += 2) {
        const uint32_t unit = view.U16(at);
        if (unit == 0)
            break;
        // Units are appended one by one, so a surrogate pair arrives as its two halves in order.
        text.append(QChar(static_cast<char16_t>(unit)));
    }
    return text;
}

struct LinkInfoTarget {
    QString localBasePath;
    QString netName;
    QString commonPathSuffix;
};

// 2.3 LinkInfo at start, bounded by its own size.
LinkInfoTarget ReadLinkInfo(const ByteView& view, qsizetype start) {
    LinkInfoTarget target;
    const qsizetype size = view.U32(start);
    const uint32_t headerSize = view.U32(start + 4);
    // LinkInfo must hold at least the 0x1C-byte fixed header, fit inside the data, and have a
    // header size between 0x1C and its own size; otherwise every field stays empty.
    if (size < 0x1C || !view.Has(start, size) || headerSize < 0x1C || headerSize > size)
        return target;
    const qsizetype end = start + size;
    const uint32_t flags = view.U32(start + 8);
    // Only a header of at least 0x24 bytes carries the Unicode offsets at 0x1C and 0x20.
    const bool unicodeOffsets = headerSize >= 0x24;

    if (flags & kVolumeIdAndLocalBasePath) {
        if (unicodeOffsets)
            target.localBasePath = UnicodeString(view, start, view.U32(start + 0x1C), end);
        if (target.localBasePath.isEmpty())
            target.localBasePath = AnsiString(view, start, view.U32(start + 0x10), end);
    }
    if (unicodeOffsets)
        target.commonPathSuffix = UnicodeString(view, start, view.U32(start + 0x20), end);
    if (target.commonPathSuffix.isEmpty())
        target.commonPathSuffix = AnsiString(view, start, view.U32(start + 0x18), end);

    if (flags & kCommonNetworkRelativeLinkAndPathSuffix) {
        // 2.3.2 CommonNetworkRelativeLink.
        const qsizetype net = start + view.U32(start + 0x14);
        const qsizetype netSize = view.U32(net);
        // An offset of zero gives net == start and is refused, as is a link structure smaller than
        // 0x14 bytes or one that runs past LinkInfo.
        if (net > start && netSize >= 0x14 && net + netSize <= end) {
            const qsizetype netEnd = net + netSize;
            const uint32_t netNameOffset = view.U32(net + 8);
            // A NetNameOffset above 0x14 means the structure is long enough to hold the Unicode
            // offset at 0x14.
            if (netNameOffset > 0x14)
                target.netName = UnicodeString(view, net, view.U32(net + 0x14), netEnd);
            if (target.netName.isEmpty())
                target.netName = AnsiString(view, net, netNameOffset, netEnd);
        }
    }
    return target;
}

// 2.4 StringData: a count of characters, then the characters.
bool ReadCountedString(const ByteView& view, qsizetype& at, bool unicode, QString& text) {
    const qsizetype count = view.U16(at);
    const qsizetype bytes = unicode ? count * 2 : count;
    if (!view.Has(at + 2, bytes))
        return false;
    const QByteArray raw = view.Slice(at + 2, bytes);
    text = unicode ? QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), count)
                   : DecodeLegacyText(raw);
    at += 2 + bytes;
    return true;
}

QString ShellLinkTarget(const QByteArray& bytes, const QString& linkPath) {
    const ByteView view(bytes);
    // Both the header size and the class id must match, or the file is not taken as a shell link.
    if (view.U32(0) != kHeaderSize || view.Slice(4, 16) != QByteArray(kLinkClsid, 16))
        return {};
    const uint32_t flags = view.U32(20);
    qsizetype at = kHeaderSize;
    if (flags & kHasLinkTargetIdList)
        at += 2 + view.U16(at);

    QString target;
    if (flags & kHasLinkInfo) {
        const LinkInfoTarget info = ReadLinkInfo(view, at);
        // The network form first, as the shell does when asked for the UNC path.
        if (!info.netName.isEmpty())
            target =
                info.commonPathSuffix.isEmpty() ? info.netName : info.netName + u'\\' + info.commonPathSuffix;
        else if (!info.localBasePath.isEmpty())
            target = info.localBasePath + info.commonPathSuffix;
        // LinkInfo is skipped by its own size even when ReadLinkInfo found nothing in it.
        at += view.U32(at);
    }
    if (target.isEmpty() && (flags & kHasRelativePath)) {
        const bool unicode = flags & kIsUnicode;
        QString text;
        // The name string comes before the relative path, so it is read only to step over it.
        if ((flags & kHasName) && !ReadCountedString(view, at, unicode, text))
            return {};
        QString relative;
        if (ReadCountedString(view, at, unicode, relative) && !relative.isEmpty()) {
            relative.replace(u'\\', u'/');
            // The path is resolved against the link's own folder: /m/a.lnk holding "..\x\s.mp3"
            // gives /m/../x/s.mp3, which is cleaned to /x/s.mp3.
            return QDir::cleanPath(QFileInfo(linkPath).absolutePath() + u'/' + relative);
        }
    }
    // Paths here use "/" only; a drive letter stays as it was written.
    target.replace(u'\\', u'/');
    return target;
}

// A [Desktop Entry] group with Type=Link: its URL, a file:// URL turned into a path.
QString DesktopLinkTarget(const QByteArray& bytes) {
    bool inEntry = false;
    QString type;
    QString url;
    for (const QString& rawLine : SplitTextLines(QString::fromUtf8(bytes))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header ends the entry, so keys after it are ignored.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inEntry || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QStringLiteral("Type"))
            type = value;
        else if (key == QStringLiteral("URL"))
            url = value;
    }
    if (type != QStringLiteral("Link") || url.isEmpty())
        return {};
    const QUrl parsed(url);
    // Other schemes, such as http, come back as written.
    return parsed.isLocalFile() ? parsed.toLocalFile() : url;
}

} // namespace

QString ResolveShortcut(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kMaxShortcutSize || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Only the leading bytes pick the parser, so a file that starts like a shell link but fails
    // the class id check yields empty and is not read as a desktop entry.
    if (bytes.startsWith(QByteArray("\x4C\x00\x00\x00", 4)))
        return ShellLinkTarget(bytes, path);
    return DesktopLinkTarget(bytes);
}
