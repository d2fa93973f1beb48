/*
 * Reads a FLAC file's stream information, its first Vorbis comment and every PICTURE block, and
 * rewrites the metadata blocks on save. ReadLayout is the shared first step: it finds the "fLaC"
 * marker past any leading ID3v2 tag and walks the block headers. SaveTag runs it again on the file
 * rather than reusing what Read stored. A save keeps the bytes before the marker and after the
 * metadata as they are. It rebuilds the block list around a freshly serialized comment and ends it
 * with one padding block, sized so that the audio stays where it was whenever it can.
 */
#include "lorvane/flac/flac_file.h"

#include "lorvane/id3/id3v2_frames.h"
#include "lorvane/toolkit/file_rewrite.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

// Bounds the header walk, so a file whose last-block flag never appears stops after this many
// blocks.
constexpr std::size_t kMaxBlocks = 1024;
// The largest value a block header's 24-bit length field can hold.
constexpr std::uint32_t kMaxBlockLength = 0xFFFFFF;
// These values are the low seven bits of a block header's first byte.
enum BlockType : std::uint8_t { bStreamInfo = 0, bPadding = 1, bVorbisComment = 4, bPicture = 6 };

struct Block {
    std::uint8_t type = 0;
    std::uint64_t offset = 0; // of the block's data (after its 4-byte header)
    std::uint32_t length = 0;
};

struct Layout {
    std::uint64_t marker = 0; // offset of "fLaC"
    std::vector<Block> blocks;
    std::uint64_t audio = 0; // first byte after the metadata
    bool complete = false;   // the last-block flag was found
};

std::uint64_t Id3v2SizeAtStart(const ByteSource& source) {
    std::vector<std::uint8_t> header;
    if (!source.readExact(0, 10, header) || !ByteView(header).startsWith("ID3"))
        return 0;
    return Id3v2TagSize(ByteView(header), source.size());
}

// The metadata blocks after "fLaC" (an ID3v2 tag that some program put in front is skipped).
bool ReadLayout(const ByteSource& source, Layout& layout) {
    layout.marker = Id3v2SizeAtStart(source);
    std::vector<std::uint8_t> bytes;
    if (!source.readExact(layout.marker, 4, bytes) || !ByteView(bytes).startsWith("fLaC"))
        return false;
    std::uint64_t pos = layout.marker + 4;
    // A header is one byte, holding the last flag in bit 7 and the type in bits 0-6, followed by a
    // 24-bit big-endian length. The walk stops without setting complete on a short read, on a
    // block reaching past the end of the file, or at the cap. In each case audio then marks the
    // end of the last whole block.
    while (layout.blocks.size() < kMaxBlocks) {
        if (!source.readExact(pos, 4, bytes))
            break;
        ByteView h(bytes);
        Block block{static_cast<std::uint8_t>(h.at(0) & 0x7F), pos + 4, h.u24be(1)};
        if (block.offset + block.length > source.size())
            break;
        layout.blocks.push_back(block);
        pos = block.offset + block.length;
        if (h.at(0) & 0x80) {
            layout.complete = true;
            break;
        }
    }
    layout.audio = pos;
    return true;
}

// The fields follow the PICTURE layout: a 32-bit type of which only the low byte is kept, a
// length-prefixed MIME type, a length-prefixed description, 16 skipped bytes of image dimensions,
// and the length-prefixed image data.
TPictureInfo ParsePicture(ByteView b) {
    TPictureInfo p;
    p.pictureType = static_cast<std::uint8_t>(b.u32be(0));
    std::size_t pos = 4;
    std::uint32_t mimeLength = b.u32be(pos);
    p.mimeType = b.str(pos + 4, mimeLength);
    pos += 4 + std::size_t(mimeLength);
    std::uint32_t descLength = b.u32be(pos);
    p.description = Trim(CutAtNul(Decode8Bit(b.str(pos + 4, descLength))));
    pos += 4 + std::size_t(descLength) + 16; // width, height, depth, colours
    std::uint32_t dataLength = b.u32be(pos);
    p.data = b.sub(pos + 4, dataLength).bytes();
    return p;
}

// A PICTURE block's data (FLAC format, METADATA_BLOCK_PICTURE); the image size fields stay 0,
// which readers take as "not given".
std::vector<std::uint8_t> PictureBlock(const TPictureInfo& p) {
    std::vector<std::uint8_t> out;
    PutU32be(out, p.pictureType);
    PutU32be(out, static_cast<std::uint32_t>(p.mimeType.size()));
    PutText(out, p.mimeType);
    PutU32be(out, static_cast<std::uint32_t>(p.description.size()));
    PutText(out, p.description);
    for (int i = 0; i < 4; ++i)
        PutU32be(out, 0);
    PutU32be(out, static_cast<std::uint32_t>(p.data.size()));
    out.insert(out.end(), p.data.begin(), p.data.end());
    return out;
}

std::vector<std::uint8_t> BlockHeader(std::uint8_t type, bool last, std::uint32_t length) {
    // Example: a last Vorbis comment of 300 bytes gives the header 0x84 0x00 0x01 0x2C.
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(type | (last ? 0x80 : 0))};
    PutU24be(out, length);
    return out;
}

} // namespace

// Assigning a fresh object also resets the VorbisCommentTag base and drops any pending
// ReplacePictures list.
void TFLACfile::Reset() {
    *this = TFLACfile();
}

bool TFLACfile::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TFLACfile::Read(const ByteSource& source) {
    Reset();
    fileLength_ = source.size();
    Layout layout;
    // A file without the marker returns true with every field zero, so Valid is false. Only a
    // failed block read returns false.
    if (!ReadLayout(source, layout))
        return true;
    id3v2Size_ = layout.marker;
    std::vector<std::uint8_t> data;
    for (const Block& block : layout.blocks) {
        if (block.type != bStreamInfo && block.type != bVorbisComment && block.type != bPicture)
            continue;
        if (!source.readExact(block.offset, block.length, data))
            return false;
        ByteView b(data);
        // Bytes 10-13 pack a 20-bit sample rate, a 3-bit channel count minus one and a 5-bit
        // sample size minus one. For example, 0A C4 42 F0 gives 0xAC44 = 44100 Hz, (0x42>>1)&7 =
        // 1, so 2 channels, and 0x0F+1 = 16 bits.
        if (block.type == bStreamInfo && b.size() >= 18 && sampleRate_ == 0) {
            sampleRate_ = (b.at(10) << 12) | (b.at(11) << 4) | (b.at(12) >> 4);
            channels_ = static_cast<std::uint8_t>(((b.at(12) >> 1) & 7) + 1);
            bitsPerSample_ = static_cast<std::uint8_t>((((b.at(12) & 1) << 4) | (b.at(13) >> 4)) + 1);
            // The sample count is 36 bits: the low nibble of byte 13 followed by bytes 14-17.
            samples_ = (std::uint64_t(b.at(13) & 0x0F) << 32) | b.u32be(14);
        } else if (block.type == bVorbisComment && !HasComment()) {
            TakeComment(b);
        } else if (block.type == bPicture) {
            pictures_.Add(ParsePicture(b));
        }
    }
    return true;
}

bool TFLACfile::Valid() const {
    return channels_ > 0 && sampleRate_ > 0 && bitsPerSample_ > 0 && samples_ > 0;
}

double TFLACfile::Duration() const {
    return Valid() ? double(samples_) / sampleRate_ : 0;
}

double TFLACfile::Ratio() const {
    if (!Valid())
        return 0;
    // The file length is taken as a percentage of the raw PCM size. For example, 1 s of 44100 Hz
    // stereo 16-bit audio is 176400 bytes, so an 88200-byte file gives 50.
    return double(fileLength_) / (double(samples_) * channels_ * bitsPerSample_ / 8) * 100;
}

bool TFLACfile::SaveTag(const std::string& path) const {
    auto source = FileSource::open(path);
    if (!source)
        return false;
    Layout layout;
    // A save needs the whole block list (last flag seen) with STREAMINFO first, because the
    // rewrite copies blocks by their offsets and writes the list's end itself.
    if (!ReadLayout(*source, layout) || !layout.complete || layout.blocks.empty() ||
        layout.blocks[0].type != bStreamInfo)
        return false;

    VorbisComment comment;
    std::vector<std::uint8_t> data;
    // Only the first comment block is parsed before the edits are applied. Without one, the edits
    // start from an empty comment.
    for (const Block& block : layout.blocks)
        if (block.type == bVorbisComment) {
            if (!source->readExact(block.offset, block.length, data))
                return false;
            comment.Parse(ByteView(data));
            break;
        }
    ApplyEdits(comment);
    std::vector<std::uint8_t> newComment = comment.Serialize();
    if (newComment.size() > kMaxBlockLength)
        return false;

    // Blocks other than padding keep their bytes and order; the comment takes the place of the
    // old one (or follows the stream information), and padding fills the old metadata length
    // when it can so that the audio does not move.
    struct Out {
        std::uint8_t type;
        const Block* original;
        std::vector<std::uint8_t> bytes; // for a new block other than the comment
    };
    std::vector<Out> order;
    bool placed = false;
    // The new comment goes where the first old one was, and any later comment blocks are dropped.
    // All padding is dropped, and so are all old pictures when a replacement list is set. An empty
    // list therefore removes every picture.
    for (const Block& block : layout.blocks) {
        if (block.type == bPadding || (newPictures_ && block.type == bPicture))
            continue;
        if (block.type == bVorbisComment) {
            if (!placed)
                order.push_back({bVorbisComment, nullptr, {}});
            placed = true;
            continue;
        }
        order.push_back({block.type, &block, {}});
        if (block.type == bStreamInfo && !placed && &block == &layout.blocks[0]) {
            // Placed right after the stream information when the file had no comment.
            bool hasComment = false;
            for (const Block& b : layout.blocks)
                hasComment = hasComment || b.type == bVorbisComment;
            if (!hasComment) {
                order.push_back({bVorbisComment, nullptr, {}});
                placed = true;
            }
        }
    }
    if (newPictures_)
        for (const TPictureInfo& picture : *newPictures_) {
            auto block = PictureBlock(picture);
            if (block.size() > kMaxBlockLength)
                return false;
            order.push_back({bPicture, nullptr, std::move(block)});
        }
    // Each block counts its 4-byte header plus its data length.
    std::uint64_t needed = 0;
    for (const Out& o : order)
        needed += 4 + (o.original                 ? o.original->length
                       : o.type == bVorbisComment ? newComment.size()
                                                  : o.bytes.size());
    const std::uint64_t oldLength = layout.audio - (layout.marker + 4);
    std::uint64_t padding = 1024;
    // Example: old metadata of 8192 bytes and blocks needing 5000 give a padding of 3188, so
    // 5000+4+3188 = 8192 and the audio keeps its offset. If the blocks need 8190, the padding is
    // 1024 and the audio moves.
    if (needed + 4 <= oldLength && oldLength - needed - 4 <= kMaxBlockLength)
        padding = oldLength - needed - 4;
    FileRewrite rewrite;
    // This copies everything up to and including "fLaC", so any leading ID3v2 tag stays.
    rewrite.addOriginal(0, layout.marker + 4);
    for (const Out& o : order) {
        if (o.original) {
            rewrite.addBytes(BlockHeader(o.type, false, o.original->length));
            rewrite.addOriginal(o.original->offset, o.original->length);
        } else if (o.type == bVorbisComment) {
            rewrite.addBytes(
                BlockHeader(bVorbisComment, false, static_cast<std::uint32_t>(newComment.size())));
            rewrite.addBytes(newComment);
        } else {
            rewrite.addBytes(BlockHeader(o.type, false, static_cast<std::uint32_t>(o.bytes.size())));
            rewrite.addBytes(o.bytes);
        }
    }
    // Every earlier header has its last flag clear, so this padding block always ends the list.
    // The audio is then copied from its old offset to the end of the file.
    rewrite.addBytes(BlockHeader(bPadding, true, static_cast<std::uint32_t>(padding)));
    rewrite.addBytes(std::vector<std::uint8_t>(static_cast<std::size_t>(padding), 0));
    rewrite.addOriginal(layout.audio, source->size() - layout.audio);
    return rewrite.commit(path);
}

} // namespace lorvane
