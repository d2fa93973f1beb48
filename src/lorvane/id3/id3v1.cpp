/*
 * Reads and writes the fixed 128-byte ID3v1 tag at a file's end. Its layout is "TAG", then title,
 * artist and album of 30 bytes each, a 4-byte year, a 30-byte comment whose last two bytes hold a
 * zero and the track number in ID3v1.1, and a genre byte. Read decodes these into fields_, and
 * SetFields clips new values to fit their places. SaveToFile and RemoveFromFile rebuild the file
 * through FileRewrite, with HasTagAtEnd deciding whether the last 128 bytes are an old tag to
 * drop.
 */
#include "lorvane/id3/id3v1.h"

#include "lorvane/id3/genres.h"
#include "lorvane/toolkit/byte_view.h"
#include "lorvane/toolkit/file_rewrite.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

std::string Field(ByteView tag, std::size_t offset, std::size_t length) {
    return Decode8Bit(TrimRight(CutAtNul(tag.str(offset, length))));
}

std::string Clip(const std::string& v, std::size_t chars) {
    return Utf8Prefix(TrimRight(v), chars);
}

// Bytes past length are dropped. The block starts zero-filled, so shorter text ends up NUL-padded.
// The limit matters because the legacy encoding of a clipped text can be longer in bytes than in
// characters.
void PutField(std::vector<std::uint8_t>& block, std::size_t offset, std::size_t length,
              const std::string& text) {
    std::string bytes = EncodeLegacyLossy(text);
    for (std::size_t i = 0; i < bytes.size() && i < length; ++i)
        block[offset + i] = static_cast<std::uint8_t>(bytes[i]);
}

bool HasTagAtEnd(const ByteSource& source, bool& ok) {
    std::vector<std::uint8_t> tail;
    // ok is false when the file is under 128 bytes or its tail cannot be read.
    ok = source.size() >= 128 && source.readExact(source.size() - 128, 3, tail);
    return ok && ByteView(tail).startsWith("TAG");
}

} // namespace

void TID3v1::Reset() {
    *this = TID3v1();
}

bool TID3v1::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TID3v1::Read(const ByteSource& source) {
    Reset();
    std::vector<std::uint8_t> bytes;
    if (source.size() < 128 || !source.readExact(source.size() - 128, 128, bytes))
        return false;
    ByteView tag(bytes);
    if (!tag.startsWith("TAG"))
        return true;
    exists_ = true;
    // The version is v1.1 when byte 125 is a zero or space and byte 126 differs from it. For
    // example, 00 07 is track 7, while 20 20 is plain comment text.
    bool v11 = (tag.at(125) == 0 && tag.at(126) != 0) || (tag.at(125) == ' ' && tag.at(126) != ' ');
    version_ = v11 ? 2 : 1;
    fields_.title = Field(tag, 3, 30);
    fields_.artist = Field(tag, 33, 30);
    fields_.album = Field(tag, 63, 30);
    fields_.year = Field(tag, 93, 4);
    if (v11) {
        fields_.comment = Field(tag, 97, 28);
        fields_.track = tag.at(126);
    } else {
        fields_.comment = Field(tag, 97, 30);
    }
    SetGenreID(tag.at(127));
    return true;
}

bool TID3v1::RemoveFromFile(const std::string& path) {
    auto source = FileSource::open(path);
    if (!source)
        return false;
    bool ok = false;
    // With no tag, this returns ok. That is true for a readable file with no tag, and false for
    // one under 128 bytes or one that cannot be read.
    if (!HasTagAtEnd(*source, ok))
        return ok;
    FileRewrite rewrite;
    rewrite.addOriginal(0, source->size() - 128);
    return rewrite.commit(path);
}

bool TID3v1::SaveToFile(const std::string& path) {
    std::vector<std::uint8_t> block(128, 0);
    block[0] = 'T';
    block[1] = 'A';
    block[2] = 'G';
    PutField(block, 3, 30, fields_.title);
    PutField(block, 33, 30, fields_.artist);
    PutField(block, 63, 30, fields_.album);
    PutField(block, 93, 4, fields_.year);
    PutField(block, 97, 30, fields_.comment);
    // Writing the track overwrites comment bytes 125-126, so the comment keeps only 28 bytes.
    if (fields_.track != 0) {
        block[125] = 0;
        block[126] = static_cast<std::uint8_t>(fields_.track);
    }
    block[127] = genreId_;

    auto source = FileSource::open(path);
    if (!source)
        return false;
    bool ok = false;
    bool hadTag = HasTagAtEnd(*source, ok);
    // A file under 128 bytes also leaves ok false, but it goes on and gets the tag appended.
    if (!ok && source->size() >= 128)
        return false;
    // The old tag is replaced and the new one appended in one atomic step.
    FileRewrite rewrite;
    rewrite.addOriginal(0, source->size() - (hadTag ? 128 : 0));
    rewrite.addBytes(std::move(block));
    return rewrite.commit(path);
}

void TID3v1::SetFields(const TagFields& fields) {
    fields_.title = Clip(fields.title, 30);
    fields_.artist = Clip(fields.artist, 30);
    fields_.album = Clip(fields.album, 30);
    fields_.year = Clip(fields.year, 4);
    fields_.comment = Clip(fields.comment, 30);
    // The track must fit in byte 126, so anything larger becomes 0, which the save takes as no
    // track.
    fields_.track = fields.track <= 255 ? fields.track : 0;
}

void TID3v1::SetGenreID(std::uint8_t id) {
    genreId_ = id;
    fields_.genre = GenreName(id);
}

} // namespace lorvane
