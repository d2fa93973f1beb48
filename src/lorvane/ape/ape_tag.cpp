/*
 * Reads and writes an APE tag at the end of a file, just before a 128-byte ID3v1 block when one
 * ends the file. Locate finds the footer and gives the tag's span, ReadItems parses the item list,
 * and FieldsOf maps the known text keys onto TagFields. SaveToFile does not write items_. It reads
 * the items again from the file, changes only the fields that differ, replaces covers and extra
 * items, and then builds the file as the bytes before the tag, a new 2.0 header, the items, a
 * footer and the ID3v1 tail. RemoveFromFile keeps everything except the tag's span.
 */
#include "lorvane/ape/ape_tag.h"

#include <algorithm>
#include <cerrno>

#include "lorvane/ape/ape_pictures.h"
#include "lorvane/toolkit/byte_view.h"
#include "lorvane/toolkit/file_rewrite.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

// Both flags are bits of the 32-bit flags word of a header or footer; kIsHeader tells a header
// block apart from a footer.
constexpr std::uint32_t kHasHeader = 0x80000000u;
constexpr std::uint32_t kIsHeader = 0x20000000u;
// A key longer than this stops item parsing.
constexpr std::size_t kMaxKeyLength = 255;

// Where the tag sits in the file.
struct Placement {
    // Left false only for a file under 32 bytes. A 150-byte file with an ID3v1 block has end 22,
    // which is ok but has no tag.
    bool ok = false; // the footer area could be read
    bool exists = false;
    std::uint64_t shift = 0; // 128 when an ID3v1 tag ends the file
    std::uint64_t start = 0; // first byte of the tag (its header when there is one)
    std::uint64_t end = 0;   // first byte after the footer
    std::uint32_t version = 0, size = 0, count = 0, flags = 0;
};

Placement Locate(const ByteSource& source) {
    Placement p;
    const std::uint64_t fileSize = source.size();
    std::vector<std::uint8_t> bytes;
    // Only the three bytes "TAG" at 128 bytes from the end are checked; a file under 128 bytes
    // keeps shift 0.
    if (fileSize >= 128 && source.readExact(fileSize - 128, 3, bytes) && ByteView(bytes).startsWith("TAG"))
        p.shift = 128;
    p.end = fileSize - p.shift;
    p.start = p.end;
    if (p.end < 32 || !source.readExact(p.end - 32, 32, bytes)) {
        p.ok = fileSize >= 32;
        return p;
    }
    p.ok = true;
    ByteView footer(bytes);
    if (!footer.startsWith("APETAGEX"))
        return p;
    // Footer layout: "APETAGEX", then version, size, item count and flags as little-endian 32-bit
    // values at offsets 8, 12, 16 and 20.
    p.version = footer.u32le(8);
    p.size = footer.u32le(12);
    p.count = footer.u32le(16);
    p.flags = footer.u32le(20);
    // size counts the items and the footer but not the header, so it must be at least the 32-byte
    // footer and must fit before end.
    if (p.size < 32 || p.size > p.end)
        return p; // a footer whose size cannot be true: treated as no tag
    // A header flag is honoured only when the header fits in the file. For example, with end 100,
    // size 80 and the flag set, 112 > 100, so the header is dropped and start is 20.
    std::uint64_t header = (p.flags & kHasHeader) ? 32 : 0;
    if (p.size + header > p.end)
        header = 0;
    p.exists = true;
    // Example: end 1000, size 232 and a header give start 1000 - 232 - 32 = 736.
    p.start = p.end - p.size - header;
    return p;
}

// Bits 1 and 2 of the flags give the item kind, and only kind 0 is text. Binary items
// (kApeBinaryItem) and the other kinds never feed a field.
bool IsTextItem(const TAPEtag::Item& item) {
    return ((item.flags >> 1) & 3) == 0;
}

std::string ItemText(const TAPEtag::Item& item, std::uint32_t version) {
    std::string raw = CutAtNul(std::string(item.value.begin(), item.value.end()));
    return Trim(version <= 1000 ? Decode8Bit(raw) : (IsValidUtf8(raw) ? raw : Decode8Bit(raw)));
}

const char* const kKeys[] = {"Title", "Artist", "Album", "Track", "Year", "Genre", "Comment", "Copyright"};

// Keys match trimmed and ASCII case-insensitive. The result is empty when no text item has the
// key.
std::string Value(const std::vector<TAPEtag::Item>& items, std::uint32_t version, const std::string& key) {
    std::string result;
    const std::string wanted = ToUpperAscii(key);
    for (const auto& item : items)
        if (IsTextItem(item) && ToUpperAscii(Trim(item.key)) == wanted)
            result = ItemText(item, version); // a later item of the same key wins
    return result;
}

TAPEtag::AllFields FieldsOf(const std::vector<TAPEtag::Item>& items, std::uint32_t version) {
    TAPEtag::AllFields f;
    TagFields& c = f.common;
    c.title = Value(items, version, "Title");
    c.artist = Value(items, version, "Artist");
    c.album = Value(items, version, "Album");
    // A track that is missing or unparsable becomes 0, and any larger number is capped at 65535.
    c.track = std::min<std::uint32_t>(ParseTrackNumber(Value(items, version, "Track")).value_or(0), 65535);
    c.year = Value(items, version, "Year");
    c.genre = Value(items, version, "Genre");
    c.comment = Value(items, version, "Comment");
    f.copyright = Value(items, version, "Copyright");
    return f;
}

// Items start at end - size, after any header, and the footer's 32 bytes are not read. The
// function returns false only when the body is too large or cannot be read. A malformed item ends
// the walk but keeps the items parsed before it, and the result is still true.
bool ReadItems(const ByteSource& source, const Placement& p, std::vector<TAPEtag::Item>& items) {
    std::uint64_t itemsStart = p.end - p.size;
    std::uint64_t length = p.size - 32;
    if (length > kMaxTagBytes)
        return false;
    std::vector<std::uint8_t> bytes;
    if (!source.readExact(itemsStart, static_cast<std::size_t>(length), bytes))
        return false;
    ByteView b(bytes);
    std::size_t pos = 0;
    // Nine bytes is the least an item can take: 4-byte value size, 4-byte flags and the key's zero
    // terminator.
    for (std::uint32_t i = 0; i < p.count && b.has(pos, 9); ++i) {
        TAPEtag::Item item;
        std::uint32_t valueSize = b.u32le(pos);
        item.flags = b.u32le(pos + 4);
        pos += 8;
        std::size_t nul = b.find(0, pos);
        if (nul == b.size() || nul - pos > kMaxKeyLength)
            break;
        item.key = b.str(pos, nul - pos);
        pos = nul + 1;
        // A value must lie inside the body and within kMaxValueBytes; otherwise the walk stops
        // there.
        if (!b.has(pos, valueSize) || valueSize > kMaxValueBytes)
            break;
        item.value = b.sub(pos, valueSize).bytes();
        pos += valueSize;
        items.push_back(std::move(item));
    }
    return true;
}

// Builds a 32-byte block: 8 magic bytes, four 32-bit values and 8 zero bytes. Both blocks carry
// kHasHeader, and only the header also carries kIsHeader.
std::vector<std::uint8_t> HeaderOrFooter(std::uint32_t size, std::uint32_t count, bool header) {
    std::vector<std::uint8_t> out;
    PutText(out, "APETAGEX");
    PutU32le(out, 2000);
    PutU32le(out, size);
    PutU32le(out, count);
    PutU32le(out, kHasHeader | (header ? kIsHeader : 0));
    out.resize(out.size() + 8, 0);
    return out;
}

// The first item with the key (trimmed, case-insensitive) is replaced in place and later ones are
// dropped. An absent key is appended, and an empty value removes every match. Example: [TITLE,
// Artist, title] with "Title" = "X" becomes [Title:X, Artist]. New items get flags 0, which marks
// them as text.
void SetItem(std::vector<TAPEtag::Item>& items, const std::string& key, const std::string& value) {
    const std::string wanted = ToUpperAscii(key);
    std::vector<TAPEtag::Item> kept;
    bool placed = false;
    for (auto& item : items) {
        if (ToUpperAscii(Trim(item.key)) != wanted) {
            kept.push_back(std::move(item));
        } else if (!placed && !value.empty()) {
            kept.push_back({key, 0, std::vector<std::uint8_t>(value.begin(), value.end())});
            placed = true;
        }
    }
    if (!placed && !value.empty())
        kept.push_back({key, 0, std::vector<std::uint8_t>(value.begin(), value.end())});
    items = std::move(kept);
}

// Covers keep their place in the tag where their key stays; new keys go last. A key is held once.
void PutPictures(std::vector<TAPEtag::Item>& items, const std::vector<TPictureInfo>& pictures) {
    // A later picture that maps to the same key erases the earlier one and moves to the end, so
    // covers holds each key once.
    std::vector<TAPEtag::Item> covers;
    for (const TPictureInfo& picture : pictures) {
        TAPEtag::Item item = ApeItemOfPicture(picture);
        const std::string key = ToUpperAscii(item.key);
        std::erase_if(covers, [&key](const TAPEtag::Item& old) { return ToUpperAscii(old.key) == key; });
        covers.push_back(std::move(item));
    }
    std::vector<bool> placed(covers.size(), false);
    std::vector<TAPEtag::Item> kept;
    // An existing item whose key is in covers is replaced at its first position, and repeats are
    // dropped. Any other item that still parses as a picture is dropped, so covers not listed are
    // removed, while every non-picture item is kept.
    for (TAPEtag::Item& item : items) {
        const std::string key = ToUpperAscii(Trim(item.key));
        const auto cover = std::find_if(covers.begin(), covers.end(), [&key](const TAPEtag::Item& c) {
            return ToUpperAscii(c.key) == key;
        });
        if (cover != covers.end()) {
            const auto index = static_cast<std::size_t>(cover - covers.begin());
            if (!placed[index])
                kept.push_back(*cover);
            placed[index] = true;
        } else if (!PictureOfApeItem(item)) {
            kept.push_back(std::move(item));
        }
    }
    // Covers whose key was not in the tag go last, in list order.
    for (std::size_t i = 0; i < covers.size(); ++i)
        if (!placed[i])
            kept.push_back(std::move(covers[i]));
    items = std::move(kept);
}

} // namespace

// Reads items_ from the last Read, so pictures set through ReplacePictures do not show here until
// the tag is saved and read again.
std::vector<TPictureInfo> TAPEtag::Pictures() const {
    std::vector<TPictureInfo> pictures;
    for (const Item& item : items_)
        if (auto picture = PictureOfApeItem(item))
            pictures.push_back(std::move(*picture));
    return pictures;
}

void TAPEtag::Reset() {
    *this = TAPEtag();
}

// Returns false when the file cannot be opened.
bool TAPEtag::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

// Fails only when Locate does (a file under 32 bytes). A file without a tag reads as true with
// exists_ false. A damaged item list still yields the fields of the items parsed before the
// damage.
bool TAPEtag::Read(const ByteSource& source) {
    Reset();
    Placement p = Locate(source);
    if (!p.ok)
        return false;
    if (!p.exists)
        return true;
    exists_ = true;
    version_ = p.version;
    size_ = p.size;
    ReadItems(source, p, items_);
    f_ = FieldsOf(items_, version_);
    return true;
}

// Keeps the bytes before the tag and the ID3v1 tail of shift bytes. A file without a tag is
// reported done and left unwritten.
bool TAPEtag::RemoveFromFile(const std::string& path) const {
    auto source = FileSource::open(path);
    if (!source)
        return false;
    Placement p = Locate(*source);
    if (!p.ok)
        return false;
    if (!p.exists)
        return true;
    FileRewrite rewrite;
    rewrite.addOriginal(0, p.start);
    rewrite.addOriginal(p.end, p.shift);
    return rewrite.commit(path);
}

// Starts from the items now in the file rather than items_, so items written by others since Read
// survive unless an edited field or key overwrites them.
bool TAPEtag::SaveToFile(const std::string& path) const {
    auto source = FileSource::open(path);
    if (!source)
        return false;
    Placement p = Locate(*source);
    // A file under 32 bytes cannot hold a tag, so it is not an error: start = end = its size, and
    // a new tag is appended.
    if (!p.ok && source->size() >= 32)
        return false;
    std::vector<Item> items;
    if (p.exists && !ReadItems(*source, p, items))
        return false;
    // Items of a 1.0 tag hold 8-bit text: carried into the 2.0 tag as UTF-8.
    if (p.exists && p.version <= 1000)
        for (auto& item : items)
            if (IsTextItem(item)) {
                std::string text = Decode8Bit(std::string(item.value.begin(), item.value.end()));
                item.value.assign(text.begin(), text.end());
            }
    // After the 1.0 text is converted, every item is read as 2.0, so now holds what the file shows
    // in the same form as f_.
    const AllFields now = FieldsOf(items, 2000);
    // Writes a field only when it differs. An untouched field keeps its stored item, including the
    // key spelling, flags and position.
    auto apply = [&items](const char* key, const std::string& current, const std::string& wanted) {
        if (current != wanted)
            SetItem(items, key, Trim(wanted));
    };
    const TagFields& was = now.common;
    const TagFields& wanted = f_.common;
    apply(kKeys[0], was.title, wanted.title);
    apply(kKeys[1], was.artist, wanted.artist);
    apply(kKeys[2], was.album, wanted.album);
    // Track 0 gives an empty value, which removes the Track item.
    if (was.track != wanted.track)
        SetItem(items, kKeys[3], wanted.track ? std::to_string(wanted.track) : std::string());
    apply(kKeys[4], was.year, wanted.year);
    apply(kKeys[5], was.genre, wanted.genre);
    apply(kKeys[6], was.comment, wanted.comment);
    apply(kKeys[7], now.copyright, f_.copyright);
    // Covers are rewritten only after ReplacePictures; otherwise the stored picture items stay as
    // they are.
    if (pictures_)
        PutPictures(items, *pictures_);
    // Applied in call order after the fields, so a later pair wins and an extra item with a
    // field's key overrides that field.
    for (const auto& [key, value] : extraItems_)
        SetItem(items, key, value);

    FileRewrite rewrite;
    rewrite.addOriginal(0, p.start);
    // With no items left, no header or footer is written, which removes the tag.
    if (!items.empty()) {
        std::vector<std::uint8_t> body;
        for (const Item& item : items) {
            // Never write a tag the reader would stop in: a value it refuses would hide the rest.
            if (item.value.size() > kMaxValueBytes) {
                errno = EFBIG;
                return false;
            }
            PutU32le(body, static_cast<std::uint32_t>(item.value.size()));
            PutU32le(body, item.flags);
            PutText(body, item.key);
            body.push_back(0);
            body.insert(body.end(), item.value.begin(), item.value.end());
        }
        if (body.size() > kMaxTagBytes) {
            errno = EFBIG;
            return false;
        }
        // As in Locate, size covers the items plus the footer but not the header.
        auto size = static_cast<std::uint32_t>(body.size() + 32);
        auto count = static_cast<std::uint32_t>(items.size());
        rewrite.addBytes(HeaderOrFooter(size, count, true));
        rewrite.addBytes(std::move(body));
        rewrite.addBytes(HeaderOrFooter(size, count, false));
    }
    rewrite.addOriginal(p.end, p.shift); // the ID3v1 tag, when there is one, stays last
    return rewrite.commit(path);
}

// A track above 65535 is taken as none, which matches the cap FieldsOf puts on reads.
void TAPEtag::SetFields(const TagFields& fields) {
    f_.common = TrimmedFields(fields, 65535);
}
void TAPEtag::SetCopyright(const std::string& v) {
    f_.copyright = Trim(v);
}

} // namespace lorvane
