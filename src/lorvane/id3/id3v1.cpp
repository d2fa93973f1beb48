#include "lorvane/id3/id3v1.h"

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

void PutField(std::vector<std::uint8_t>& block, std::size_t offset, std::size_t length,
              const std::string& text) {
    std::string bytes = EncodeLegacyLossy(text);
    for (std::size_t i = 0; i < bytes.size() && i < length; ++i)
        block[offset + i] = static_cast<std::uint8_t>(bytes[i]);
}

bool HasTagAtEnd(const ByteSource& source, bool& ok) {
    std::vector<std::uint8_t> tail;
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
    bool v11 = (tag.at(125) == 0 && tag.at(126) != 0) || (tag.at(125) == ' ' && tag.at(126) != ' ');
    version_ = v11 ? 2 : 1;
    title_ = Field(tag, 3, 30);
    artist_ = Field(tag, 33, 30);
    album_ = Field(tag, 63, 30);
    year_ = Field(tag, 93, 4);
    if (v11) {
        comment_ = Field(tag, 97, 28);
        track_ = tag.at(126);
    } else {
        comment_ = Field(tag, 97, 30);
    }
    genreId_ = tag.at(127);
    return true;
}

bool TID3v1::RemoveFromFile(const std::string& path) {
    auto source = FileSource::open(path);
    if (!source)
        return false;
    bool ok = false;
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
    PutField(block, 3, 30, title_);
    PutField(block, 33, 30, artist_);
    PutField(block, 63, 30, album_);
    PutField(block, 93, 4, year_);
    PutField(block, 97, 30, comment_);
    if (track_ != 0) {
        block[125] = 0;
        block[126] = track_;
    }
    block[127] = genreId_;

    auto source = FileSource::open(path);
    if (!source)
        return false;
    bool ok = false;
    bool hadTag = HasTagAtEnd(*source, ok);
    if (!ok && source->size() >= 128)
        return false;
    // The old tag is replaced and the new one appended in one atomic step.
    FileRewrite rewrite;
    rewrite.addOriginal(0, source->size() - (hadTag ? 128 : 0));
    rewrite.addBytes(std::move(block));
    return rewrite.commit(path);
}

void TID3v1::SetTitle(const std::string& v) {
    title_ = Clip(v, 30);
}
void TID3v1::SetArtist(const std::string& v) {
    artist_ = Clip(v, 30);
}
void TID3v1::SetAlbum(const std::string& v) {
    album_ = Clip(v, 30);
}
void TID3v1::SetYear(const std::string& v) {
    year_ = Clip(v, 4);
}
void TID3v1::SetComment(const std::string& v) {
    comment_ = Clip(v, 30);
}

} // namespace lorvane
