#include "lorvane/id3/id3v2.h"

#include <algorithm>
#include <array>
#include <optional>

#include "lorvane/id3/genres.h"
#include "lorvane/toolkit/file_rewrite.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

enum Slot {
    sTitle,
    sArtist,
    sAlbum,
    sTrack,
    sYear,
    sGenre,
    sComment,
    sComposer,
    sEncoder,
    sCopyright,
    sLanguage,
    sLink,
    sYear2,
    sArtist2,
    sTitle2,
    sAlbum2,
    kSlotCount
};

struct SlotNames {
    const char* v34;
    const char* v22;
};
constexpr std::array<SlotNames, kSlotCount> kSlots = {{{"TIT2", "TT2"},
                                                       {"TPE1", "TP1"},
                                                       {"TALB", "TAL"},
                                                       {"TRCK", "TRK"},
                                                       {"TYER", "TYE"},
                                                       {"TCON", "TCO"},
                                                       {"COMM", "COM"},
                                                       {"TCOM", "TCM"},
                                                       {"TENC", "TEN"},
                                                       {"TCOP", "TCR"},
                                                       {"TLAN", "TLA"},
                                                       {"WXXX", "WXX"},
                                                       {"TDRC", "TOR"},
                                                       {"TOPE", "TOA"},
                                                       {"TIT1", "TT1"},
                                                       {"TOAL", "TOT"}}};

// The frame of a slot in a tag of the given version. ID3v2.4 has no TYER: its year is TDRC, with
// TYER as the fallback some writers still use.
std::string SlotId(int slot, std::uint8_t version) {
    if (version == 4 && slot == sYear)
        return "TDRC";
    if (version == 4 && slot == sYear2)
        return "TYER";
    return version < 3 ? kSlots[slot].v22 : kSlots[slot].v34;
}

bool IsDescribed(int slot) {
    return slot == sComment || slot == sLink;
}

std::string DecodeWithEncoding(std::uint8_t encoding, ByteView bytes) {
    switch (encoding) {
    case 1:
        return Utf16ToUtf8(bytes, false);
    case 2:
        return Utf16ToUtf8(bytes, true);
    case 3:
        return Decode8Bit(CutAtNul(bytes.str(0, bytes.size())));
    default:
        return Decode8Bit(CutAtNul(bytes.str(0, bytes.size())));
    }
}

// Length of a terminated string in the given encoding, terminator excluded; terminatorLength
// receives 0 when the data ends without one.
std::size_t TerminatedLength(ByteView bytes, std::uint8_t encoding, std::size_t& terminatorLength) {
    if (encoding == 1 || encoding == 2) {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            if (bytes.at(i) == 0 && bytes.at(i + 1) == 0) {
                terminatorLength = 2;
                return i;
            }
    } else {
        std::size_t nul = bytes.find(0);
        if (nul < bytes.size()) {
            terminatorLength = 1;
            return nul;
        }
    }
    terminatorLength = 0;
    return bytes.size();
}

struct Described {
    std::string language; // COMM only
    std::string description;
    std::string text;
};

Described DecodeDescribed(const Id3Frame& frame, bool hasLanguage) {
    Described d;
    ByteView c(frame.content);
    if (c.empty())
        return d;
    std::uint8_t enc = c.at(0);
    ByteView rest = c.sub(1);
    if (hasLanguage) {
        d.language = rest.str(0, 3);
        rest = rest.sub(3);
    }
    std::size_t term = 0;
    std::size_t len = TerminatedLength(rest, enc, term);
    d.description = Trim(DecodeWithEncoding(enc, rest.sub(0, len)));
    ByteView value = rest.sub(len + term);
    // A URL is always 8-bit text, whatever the encoding of its description.
    d.text =
        Trim(hasLanguage ? DecodeWithEncoding(enc, value) : Decode8Bit(CutAtNul(value.str(0, value.size()))));
    return d;
}

std::string DecodeTextFrame(const Id3Frame& frame) {
    ByteView c(frame.content);
    if (c.empty())
        return {};
    return Trim(DecodeWithEncoding(c.at(0), c.sub(1)));
}

// The frame that feeds a slot: the first with its identifier; for COMM and WXXX the first with an
// empty description, else the first at all.
std::optional<std::size_t> FindSlotFrame(const Id3TagData& tag, int slot) {
    std::string id = SlotId(slot, tag.version);
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < tag.frames.size(); ++i) {
        const Id3Frame& f = tag.frames[i];
        if (f.id != id || f.content.empty())
            continue;
        if (!IsDescribed(slot))
            return i;
        if (!first)
            first = i;
        if (DecodeDescribed(f, slot == sComment).description.empty())
            return i;
    }
    return first;
}

std::string SlotText(const Id3TagData& tag, int slot) {
    auto index = FindSlotFrame(tag, slot);
    if (!index)
        return {};
    const Id3Frame& f = tag.frames[*index];
    return IsDescribed(slot) ? DecodeDescribed(f, slot == sComment).text : DecodeTextFrame(f);
}

std::string GenreText(std::string genre) {
    std::size_t close = genre.rfind(')');
    if (close == std::string::npos || genre.empty() || genre[0] != '(')
        return genre;
    std::string rest = genre.substr(close + 1);
    if (!rest.empty())
        return rest;
    // A bare "(17)" is a reference into the ID3v1 list: name it rather than lose it.
    if (auto index = ParseTrackNumber(genre.substr(1, genre.find(')') - 1)))
        return GenreName(*index);
    return {};
}

TID3v2::AllFields FieldsOf(const Id3TagData& tag) {
    TID3v2::AllFields f;
    TagFields& c = f.common;
    auto text = [&tag](int slot) { return SlotText(tag, slot); };
    c.title = text(sTitle);
    if (c.title.empty())
        c.title = text(sTitle2);
    c.artist = text(sArtist);
    if (c.artist.empty())
        c.artist = text(sArtist2);
    c.album = text(sAlbum);
    if (c.album.empty())
        c.album = text(sAlbum2);
    f.trackText = text(sTrack);
    c.track = static_cast<std::uint16_t>(ParseTrackNumber(f.trackText).value_or(0));
    // Cut and genre texts are trimmed again, so that a value read and set back unchanged is the
    // value the save compares against and its frame stays as it was.
    c.year = text(sYear);
    if (c.year.empty())
        c.year = Trim(Utf8Prefix(text(sYear2), 4));
    else if (tag.version == 4)
        c.year = Trim(Utf8Prefix(c.year, 4));
    c.genre = Trim(GenreText(text(sGenre)));
    c.comment = text(sComment);
    f.composer = text(sComposer);
    f.encoder = text(sEncoder);
    f.copyright = text(sCopyright);
    f.language = text(sLanguage);
    f.link = text(sLink);
    return f;
}

// Encoding byte and bytes of a text. Plain ASCII stays encoding 0; anything else is Unicode,
// UTF-16 with a byte-order mark in ID3v2.2/2.3 and UTF-8 in ID3v2.4. Encoding 0 means ISO-8859-1
// to every other reader, so legacy code-page bytes there would show as mojibake, and even Latin-1
// letters would come back through the legacy code page when read here.
std::pair<std::uint8_t, std::string> EncodeText(const std::string& text, std::uint8_t version) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii)
        return {0, text};
    const std::string utf8 = IsValidUtf8(text) ? text : Decode8Bit(text);
    if (version == 4)
        return {3, utf8};
    return {1, "\xFF\xFE" + Utf8ToUtf16le(utf8)};
}

std::string EncodeIn(std::uint8_t encoding, const std::string& text) {
    if (encoding == 0 || encoding == 3)
        return text;
    return "\xFF\xFE" + Utf8ToUtf16le(text);
}

// A URL is ISO-8859-1 by the standard: letters outside ASCII go as percent-escaped UTF-8.
std::string UrlBytes(const std::string& url) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : url) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::vector<std::uint8_t> TextFrameBody(const std::string& value, std::uint8_t version) {
    auto [enc, bytes] = EncodeText(value, version);
    std::vector<std::uint8_t> body{enc};
    PutText(body, bytes);
    return body;
}

std::vector<std::uint8_t> DescribedFrameBody(const std::string& value, const Described& old, bool comment,
                                             std::uint8_t version) {
    const std::uint8_t enc = EncodeText(comment ? old.description + value : old.description, version).first;
    std::vector<std::uint8_t> body{enc};
    if (comment)
        PutText(body, old.language.size() == 3 ? old.language : std::string("eng"));
    PutText(body, EncodeIn(enc, old.description));
    body.push_back(0);
    if (enc == 1)
        body.push_back(0);
    PutText(body, comment ? EncodeIn(enc, value) : UrlBytes(value));
    return body;
}

// An attached picture as an APIC frame body (a PIC body with a three-letter format in ID3v2.2).
std::vector<std::uint8_t> PictureFrameBody(const TPictureInfo& picture, std::uint8_t version) {
    const std::uint8_t enc = EncodeText(picture.description, version).first;
    std::vector<std::uint8_t> body{enc};
    if (version == 2) {
        std::string format = ToUpperAscii(picture.Extension() == "jpeg" ? "jpg" : picture.Extension());
        format.resize(3, ' ');
        PutText(body, format);
    } else {
        PutText(body, picture.mimeType);
        body.push_back(0);
    }
    body.push_back(picture.pictureType);
    PutText(body, EncodeIn(enc, picture.description));
    body.push_back(0);
    if (enc == 1)
        body.push_back(0);
    body.insert(body.end(), picture.data.begin(), picture.data.end());
    return body;
}

void ReplacePictureFrames(Id3TagData& tag, const std::vector<TPictureInfo>& pictures) {
    const std::string id = tag.version < 3 ? "PIC" : "APIC";
    std::erase_if(tag.frames, [&id](const Id3Frame& f) { return f.id == id; });
    for (const TPictureInfo& picture : pictures) {
        Id3Frame frame;
        frame.id = id;
        frame.body = PictureFrameBody(picture, tag.version);
        frame.content = frame.body;
        tag.frames.push_back(std::move(frame));
    }
}

// Brings one slot of the tag to value: the feeding frame is replaced in place, removed when the
// value is empty, or a new frame is appended.
void ApplySlot(Id3TagData& tag, int slot, const std::string& value) {
    auto index = FindSlotFrame(tag, slot);
    if (value.empty()) {
        if (index)
            tag.frames.erase(tag.frames.begin() + static_cast<std::ptrdiff_t>(*index));
        return;
    }
    Id3Frame frame;
    frame.id = SlotId(slot, tag.version);
    Described old;
    if (index)
        old = DecodeDescribed(tag.frames[*index], slot == sComment);
    frame.body = IsDescribed(slot) ? DescribedFrameBody(value, old, slot == sComment, tag.version)
                                   : TextFrameBody(value, tag.version);
    frame.content = frame.body;
    if (index)
        tag.frames[*index] = std::move(frame);
    else
        tag.frames.push_back(std::move(frame));
}

// TXXX frames (ID3v2.4 section 4.2.6) are told apart by their description alone.
void ApplyUserText(Id3TagData& tag, const std::string& description, const std::string& value) {
    const std::string id = tag.version < 3 ? "TXX" : "TXXX";
    const std::string wanted = ToUpperAscii(description);
    std::erase_if(tag.frames, [&](const Id3Frame& f) {
        return f.id == id && !f.content.empty() &&
               ToUpperAscii(DecodeDescribed(f, false).description) == wanted;
    });
    if (value.empty())
        return;
    const std::uint8_t enc = EncodeText(description + value, tag.version).first;
    Id3Frame frame;
    frame.id = id;
    frame.body = {enc};
    PutText(frame.body, EncodeIn(enc, description));
    frame.body.push_back(0);
    if (enc == 1)
        frame.body.push_back(0);
    PutText(frame.body, EncodeIn(enc, value));
    frame.content = frame.body;
    tag.frames.push_back(std::move(frame));
}

std::string TrimmedSetting(const std::string& v) {
    return Trim(v);
}

} // namespace

void TID3v2::Reset() {
    *this = TID3v2();
}

bool TID3v2::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TID3v2::Read(const ByteSource& source) {
    Reset();
    Id3TagData tag;
    if (!ReadId3v2Frames(source, tag))
        return false;
    exists_ = tag.exists;
    version_ = tag.version;
    size_ = tag.size;
    f_ = FieldsOf(tag);
    return true;
}

bool TID3v2::SaveToFile(const std::string& path) const {
    auto source = FileSource::open(path);
    if (!source)
        return false;
    Id3TagData tag;
    if (source->size() >= 10 && !ReadId3v2Frames(*source, tag))
        return false;
    std::uint64_t oldSize = tag.exists ? tag.size : 0;
    if (tag.exists && tag.size > 0 && (tag.version < 2 || tag.version > 4 || !tag.complete))
        return false; // a tag this library cannot read whole is never replaced
    if (!tag.exists || tag.size == 0 || (tag.version == 2 && (tag.headerFlags & 0x40))) {
        tag.frames.clear();
        tag.version = 3;
    }

    // Only fields whose value differs from what the file holds touch their frames.
    const AllFields now = FieldsOf(tag);
    auto apply = [&tag](int slot, const std::string& current, const std::string& wanted) {
        if (current != wanted)
            ApplySlot(tag, slot, wanted);
    };
    const TagFields& was = now.common;
    const TagFields& wanted = f_.common;
    apply(sTitle, was.title, wanted.title);
    apply(sArtist, was.artist, wanted.artist);
    apply(sAlbum, was.album, wanted.album);
    if (was.track != wanted.track)
        ApplySlot(tag, sTrack, wanted.track ? std::to_string(wanted.track) : std::string());
    apply(sYear, was.year, wanted.year);
    apply(sGenre, was.genre, wanted.genre);
    apply(sComment, was.comment, wanted.comment);
    apply(sComposer, now.composer, f_.composer);
    apply(sEncoder, now.encoder, f_.encoder);
    apply(sCopyright, now.copyright, f_.copyright);
    apply(sLanguage, now.language, f_.language);
    apply(sLink, now.link, f_.link);
    if (pictures_)
        ReplacePictureFrames(tag, *pictures_);
    for (const auto& [description, value] : userTexts_)
        ApplyUserText(tag, description, value);

    std::vector<std::uint8_t> frames;
    for (const Id3Frame& frame : tag.frames) {
        auto bytes = SerializeId3Frame(frame, tag.version);
        frames.insert(frames.end(), bytes.begin(), bytes.end());
    }
    const std::uint64_t needed = 10 + frames.size();
    if (needed - 10 > 0x0FFFFFFF)
        return false;
    // A small tag with room is kept at its size so the audio does not move; otherwise the tag
    // gets 4 KiB (or what its frames need).
    std::uint64_t newSize = (tag.exists && oldSize >= needed && oldSize <= 4096)
                                ? oldSize
                                : std::max<std::uint64_t>(needed, 4096);
    std::vector<std::uint8_t> block{'I', 'D', '3', tag.version, 0, 0};
    PutSynchsafe32(block, static_cast<std::uint32_t>(newSize - 10));
    block.insert(block.end(), frames.begin(), frames.end());
    block.resize(static_cast<std::size_t>(newSize), 0);

    FileRewrite rewrite;
    rewrite.addBytes(std::move(block));
    rewrite.addOriginal(oldSize, source->size() - oldSize);
    return rewrite.commit(path);
}

void TID3v2::SetFields(const TagFields& fields) {
    f_.common = TrimmedFields(fields, 65535);
}
void TID3v2::SetComposer(const std::string& v) {
    f_.composer = TrimmedSetting(v);
}
void TID3v2::SetEncoder(const std::string& v) {
    f_.encoder = TrimmedSetting(v);
}
void TID3v2::SetCopyright(const std::string& v) {
    f_.copyright = TrimmedSetting(v);
}
void TID3v2::SetLanguage(const std::string& v) {
    f_.language = TrimmedSetting(v);
}
void TID3v2::SetLink(const std::string& v) {
    f_.link = TrimmedSetting(v);
}

} // namespace lorvane
