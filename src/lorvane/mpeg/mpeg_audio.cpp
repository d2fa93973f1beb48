/*
 * Finds the first MPEG audio frame after a file's ID3v2 tag and derives the stream's format, bit
 * rate, length and likely encoder from it. Read loads both ID3 tags and scans a block after the
 * ID3v2 tag for a header whose computed length lands on a second header. It then reads any Xing,
 * Info or VBRI header inside that frame. If the first block holds no frame, a block from the
 * middle of the file is scanned. If the rate is not marked variable, the end of the file is
 * searched for an encoder name. The getters recompute their values from frame_, vbr_, vendorID_
 * and the file length on each call.
 */
#include "lorvane/mpeg/mpeg_audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lorvane/toolkit/byte_view.h"

namespace lorvane {
namespace {

constexpr std::size_t kMaxFrameLength = 1729;
constexpr std::size_t kSearchLength = 2 * kMaxFrameLength; // 3458

// Each name table is indexed by its header bit field: version 0 is MPEG 2.5, 1 reserved, 2 MPEG 2
// and 3 MPEG 1; layer 1 is Layer III and 3 is Layer I.
constexpr const char* kVersions[] = {"MPEG 2.5", "MPEG ?", "MPEG 2", "MPEG 1"};
constexpr const char* kLayers[] = {"Layer ?", "Layer III", "Layer II", "Layer I"};
constexpr const char* kModes[] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono", "Unknown"};
constexpr const char* kEmphasis[] = {"None", "50/15 ms", "Unknown", "CCIT J.17"};
constexpr const char* kEncoders[] = {"Unknown", "Xing", "FhG", "LAME", "Blade", "GoGo", "Shine", "QDesign"};

// kbit/s by [MPEG 1 ? 0 : 1][layer I, II, III][index]
constexpr std::uint16_t kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};

// Rows follow the version field, so the reserved row 1 is all zero. A zero rate makes FrameLength
// return 0.
constexpr std::uint32_t kSampleRates[4][4] = {
    {11025, 12000, 8000, 0}, {0, 0, 0, 0}, {22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

// Accepts the 11-bit sync and a version other than reserved. It also needs a layer other than 0, a
// bit-rate index other than 0 and 15 (b2 from 0x10 to 0xEF), a sample-rate index other than 3 and
// an emphasis other than 2.
bool IsFrameHeader(ByteView b, std::size_t o) {
    std::uint8_t b0 = b.at(o), b1 = b.at(o + 1), b2 = b.at(o + 2), b3 = b.at(o + 3);
    return b.has(o, 4) && b0 == 0xFF && b1 >= 0xE0 && ((b1 >> 3) & 3) != 1 && (b1 & 6) != 0 && b2 < 0xF0 &&
           b2 > 0x0F && ((b2 >> 2) & 3) != 3 && (b3 & 3) != 2;
}

TMPEGFrame DecodeHeader(ByteView b, std::size_t o) {
    TMPEGFrame f;
    for (int i = 0; i < 4; ++i)
        f.data[i] = b.at(o + static_cast<std::size_t>(i));
    f.versionID = (f.data[1] >> 3) & 3;
    f.layerID = (f.data[1] >> 1) & 3;
    // The bit is 0 when a CRC follows the header, and protection is true in that case.
    f.protection = (f.data[1] & 1) == 0;
    f.bitRateID = f.data[2] >> 4;
    f.sampleRateID = (f.data[2] >> 2) & 3;
    f.padding = (f.data[2] >> 1) & 1;
    f.privateBit = f.data[2] & 1;
    f.modeID = f.data[3] >> 6;
    f.modeExtensionID = (f.data[3] >> 4) & 3;
    f.copyright = (f.data[3] >> 3) & 1;
    f.original = (f.data[3] >> 2) & 1;
    f.emphasisID = f.data[3] & 3;
    return f;
}

std::uint32_t TableBitRate(const TMPEGFrame& f) {
    if (f.versionID == 1 || f.layerID == 0)
        return 0;
    // Layer field 3 is Layer I, so 3 - layerID maps Layers I, II and III to rows 0, 1 and 2. MPEG
    // 2 and 2.5 share the second table.
    return kBitRates[f.versionID == 3 ? 0 : 1][3 - f.layerID][f.bitRateID & 15];
}

std::uint32_t TableSampleRate(const TMPEGFrame& f) {
    return kSampleRates[f.versionID & 3][f.sampleRateID & 3];
}

std::uint32_t CoefficientOf(const TMPEGFrame& f) {
    if (f.versionID == 3)
        return f.layerID == 3 ? 48 : 144;
    return f.layerID == 3 ? 24 : f.layerID == 2 ? 144 : 72;
}

std::uint32_t PaddingOf(const TMPEGFrame& f) {
    return f.padding ? (f.layerID == 3 ? 4 : 1) : 0;
}

// MPEG 1 Layer III at 128 kbit/s and 44100 Hz gives 144 × 128000 / 44100 = 417 after truncation,
// or 418 when padded. SearchFrame skips a length of 0.
std::uint32_t FrameLength(const TMPEGFrame& f) {
    std::uint32_t rate = TableSampleRate(f);
    if (rate == 0)
        return 0;
    return static_cast<std::uint32_t>(std::uint64_t(CoefficientOf(f)) * TableBitRate(f) * 1000 / rate) +
           PaddingOf(f);
}

// A Xing or Info header starts after the 4 header bytes and the side information. The offset is
// larger for MPEG 1 than for MPEG 2 and 2.5, and smaller for mono than for other modes.
std::size_t VbrOffset(const TMPEGFrame& f) {
    bool mono = f.modeID == 3;
    if (f.versionID == 3)
        return mono ? 21 : 36;
    return mono ? 13 : 21;
}

// Xing and Info headers: id, flags, then only the fields the flags name (frames, bytes, a 100-byte
// table of contents, a quality figure), then the encoder's own tag.
TVBRData ReadVbr(ByteView b, std::size_t o) {
    TVBRData v;
    if (b.startsWith("Xing", o) || b.startsWith("Info", o)) {
        v.found = true;
        v.id = b.str(o, 4);
        // A field after the flags is present only when its flag bit is set, so at moves past just
        // the fields that are there. The 100-byte table of contents (flag 4) is skipped unread.
        const std::uint32_t flags = b.u32be(o + 4);
        std::size_t at = o + 8;
        if (flags & 1) {
            v.hasFrames = true;
            v.frames = b.u32be(at);
            at += 4;
        }
        if (flags & 2) {
            v.bytes = b.u32be(at);
            at += 4;
        }
        if (flags & 4)
            at += 100;
        if (flags & 8) {
            // Only the last byte of the 4-byte quality field is kept.
            v.scale = b.at(at + 3);
            at += 4;
        }
        // The 8 bytes after the last present field become vendorID, which Read and EncoderID check
        // for a LAME prefix.
        v.vendorID = b.str(at, 8);
    } else if (b.startsWith("VBRI", o)) {
        v.found = true;
        v.id = "VBRI";
        v.hasFrames = true;
        // VBRI fields sit at fixed offsets from the id: quality byte at 9, byte count at 10, frame
        // count at 14.
        v.scale = b.at(o + 9);
        v.bytes = b.u32be(o + 10);
        v.frames = b.u32be(o + 14);
    }
    return v;
}

bool SearchFrame(ByteView b, TMPEGFrame& frame, TVBRData& vbr) {
    // Tries each offset up to kMaxFrameLength. A candidate counts only when its computed length
    // lands exactly on another valid header, so a lone header-like pattern is passed over.
    for (std::size_t pos = 0; pos <= kMaxFrameLength && pos + 4 <= b.size(); ++pos) {
        if (!IsFrameHeader(b, pos))
            continue;
        TMPEGFrame f = DecodeHeader(b, pos);
        std::uint32_t length = FrameLength(f);
        if (length == 0 || !IsFrameHeader(b, pos + length))
            continue;
        f.found = true;
        f.position = pos;
        // BitRate uses this table rate of the following header after an Info frame.
        f.nextBitRate = TableBitRate(DecodeHeader(b, pos + length));
        f.size = static_cast<std::uint16_t>(length);
        // Set when the six bytes after the header are all zero; EncoderID treats that, with the
        // original bit, as Xing.
        f.xing = b.has(pos + 4, 6);
        for (std::size_t i = 4; i < 10; ++i)
            f.xing = f.xing && b.at(pos + i) == 0;
        frame = f;
        vbr = ReadVbr(b, pos + VbrOffset(f));
        return true;
    }
    return false;
}

std::string SearchVendor(ByteView b, std::uint16_t firstFrameSize) {
    // Searches backwards from the last offset where 8 bytes fit, over at most five first-frame
    // lengths. A 418-byte frame gives a limit of 2090, so offsets 3450 down to 1360 are checked. A
    // limit over 3450 is cut to 3450.
    std::int32_t limit = static_cast<std::uint16_t>(5 * firstFrameSize);
    if (std::int32_t(kSearchLength) - limit - 8 < 0)
        limit = kSearchLength - 8;
    // The buffer may be shorter than a full block when the file is small: offsets are from its end.
    std::size_t base = b.size() >= kSearchLength ? kSearchLength - 8 : (b.size() >= 8 ? b.size() - 8 : 0);
    // The test against base keeps o from going below zero in a short buffer.
    for (std::int32_t i = 0; i <= limit && std::size_t(i) <= base; ++i) {
        std::size_t o = base - static_cast<std::size_t>(i);
        // A LAME hit returns 8 bytes so Encoder can read the digits after the name; a GOGO hit
        // returns the name alone.
        if (b.startsWith("LAME", o))
            return b.str(o, 8);
        if (b.startsWith("GOGO", o))
            return "GOGO";
    }
    return {};
}

} // namespace

void TMPEGaudio::Reset() {
    *this = TMPEGaudio();
}

bool TMPEGaudio::ReadFromFile(const std::string& path) {
    // Resetting first means a failed open leaves no values from an earlier file.
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TMPEGaudio::Read(const ByteSource& source) {
    Reset();
    // Both tag readers read the same source; a failure in either clears everything and fails the
    // read.
    if (!id3v2_.Read(source) || !id3v1_.Read(source)) {
        Reset();
        return false;
    }
    fileLength_ = source.size();
    std::vector<std::uint8_t> buffer;
    // The block starts right after the ID3v2 tag and may come back shorter than kSearchLength near
    // the end of a small file.
    if (!source.readAt(id3v2_.Size(), kSearchLength, buffer)) {
        Reset();
        return false;
    }
    bool found = SearchFrame(ByteView(buffer), frame_, vbr_);
    // A second block is tried only when the first was full, since a short block already reached
    // the end of the file. frame_.position then counts from the start of this block.
    if (!found && buffer.size() == kSearchLength) {
        if (!source.readAt((fileLength_ - id3v2_.Size()) / 2, kSearchLength, buffer)) {
            Reset();
            return false;
        }
        found = SearchFrame(ByteView(buffer), frame_, vbr_);
    }
    // The end-of-file search is skipped when a Xing or VBRI header marks a variable rate, or when
    // the VBR header already names LAME.
    if (found && !vbr_.Variable() && vbr_.vendorID.rfind("LAME", 0) != 0) {
        // Reads the last full block before a 128-byte ID3v1 tag; a shorter file is read from its
        // start.
        std::uint64_t tail = kSearchLength + (id3v1_.Exists() ? 128 : 0);
        std::uint64_t from = fileLength_ > tail ? fileLength_ - tail : 0;
        if (!source.readAt(from, kSearchLength, buffer)) {
            Reset();
            return false;
        }
        vendorID_ = SearchVendor(ByteView(buffer), frame_.size);
    }
    // A file without a recognisable MPEG frame reports no tags either.
    if (!found)
        Reset();
    return true;
}

std::string TMPEGaudio::Version() const {
    return kVersions[frame_.versionID & 3];
}
std::string TMPEGaudio::Layer() const {
    return kLayers[frame_.layerID & 3];
}
std::string TMPEGaudio::ChannelMode() const {
    // modeID stays 4 (Unknown) until a frame is decoded.
    return kModes[frame_.modeID <= 4 ? frame_.modeID : 4];
}
std::string TMPEGaudio::Emphasis() const {
    return kEmphasis[frame_.emphasisID & 3];
}
std::uint32_t TMPEGaudio::SampleRate() const {
    return TableSampleRate(frame_);
}
std::uint32_t TMPEGaudio::Coefficient() const {
    return CoefficientOf(frame_);
}
std::uint32_t TMPEGaudio::PaddingSize() const {
    return PaddingOf(frame_);
}

std::uint64_t TMPEGaudio::AudioSize() const {
    // The bytes between the ID3v2 tag and an ID3v1 tag, or 0 when the tags cover the whole length.
    std::uint64_t tags = id3v2_.Size() + (id3v1_.Exists() ? 128 : 0);
    return fileLength_ > tags ? fileLength_ - tags : 0;
}

std::uint32_t TMPEGaudio::FrameBitRate() const {
    return TableBitRate(frame_);
}

std::uint32_t TMPEGaudio::BitRate() const {
    // With a Xing or VBRI frame count, the rate is the average over all frames. For example,
    // 4,180,000 bytes over 10,000 frames is 418 per frame. Less 1 of padding that is 417, and 417
    // × 44100 / 144 / 1000 = 127.7, which rounds to 128 kbit/s. The padding subtracted is the
    // first frame's.
    if (vbr_.Variable() && vbr_.frames > 0) {
        // A header without a byte count: the stream is what follows the ID3v2 tag.
        const std::uint64_t bytes =
            vbr_.bytes ? vbr_.bytes : AudioSize() - std::min(AudioSize(), frame_.position);
        double perFrame = double(bytes) / vbr_.frames - PaddingSize();
        double rate = perFrame * SampleRate() / Coefficient() / 1000.0;
        return static_cast<std::uint32_t>(std::nearbyint(rate));
    }
    // After an Info header, the next frame's table rate is used when it is known.
    if (vbr_.found && !vbr_.Variable() && frame_.nextBitRate != 0)
        return frame_.nextBitRate;
    return TableBitRate(frame_);
}

std::uint64_t TMPEGaudio::Frames() const {
    // A VBRI header always sets hasFrames. A Xing header without its frames flag still takes this
    // path and returns 0.
    if (vbr_.found && (vbr_.hasFrames || vbr_.Variable()))
        return vbr_.frames;
    std::uint32_t length = FrameLength(frame_);
    std::uint64_t audio = AudioSize();
    // Otherwise the count is how many whole frames of the first frame's length fit after the
    // header's offset.
    if (!frame_.found || length == 0 || audio < frame_.position)
        return 0;
    return (audio - frame_.position) / length;
}

double TMPEGaudio::Duration() const {
    if (!frame_.found || SampleRate() == 0)
        return 0;
    // The duration is coefficient × frames × 8 / sample rate: 10,000 MPEG 1 Layer III frames at
    // 44100 Hz give 144 × 10000 × 8 / 44100 ≈ 26.1 s.
    if (vbr_.found && vbr_.frames > 0)
        return double(Coefficient()) * vbr_.frames * 8 / SampleRate();
    std::uint32_t rate = BitRate();
    std::uint64_t audio = AudioSize();
    if (rate == 0 || audio < frame_.position)
        return 0;
    // Without a count it comes from bytes: 4,000,000 audio bytes at 128 kbit/s give 4,000,000 /
    // 128 / 1000 × 8 = 250 s.
    return double(audio - frame_.position) / rate / 1000 * 8;
}

bool TMPEGaudio::Valid() const {
    std::uint32_t rate = BitRate();
    // The rate must lie between the smallest and largest non-zero table entries, and the duration
    // must be at least a tenth of a second.
    return frame_.found && rate >= 8 && rate <= 448 && Duration() >= 0.1;
}

// Returns an index into kEncoders: 0 Unknown, 1 Xing, 2 FhG, 3 LAME, 4 Blade, 5 GoGo, 6 Shine, 7
// QDesign.
int TMPEGaudio::EncoderID() const {
    if (!frame_.found)
        return 0;
    const std::string v = vbr_.vendorID.substr(0, 4);
    const bool namedVendor = v == "LAME" || v == "GOGO" || v == "MPGE";
    // An Info frame without an encoder's name says nothing about the encoder: the frame bits do.
    if (vbr_.Variable() || (vbr_.found && namedVendor)) {
        int id = (v == "GOGO" || v == "MPGE") ? 5 : v == "LAME" ? 3 : 0;
        if (vbr_.id != "VBRI" && !namedVendor)
            id = 1;
        if (vbr_.id == "VBRI")
            id = 2;
        return id;
    }
    // Otherwise header bits decide, and each later test overrides the earlier ones. A LAME or GOGO
    // name found at the end of the file overrides them all.
    int id = (frame_.original && frame_.protection) ? 3 : 2;
    if (TableBitRate(frame_) <= 160 && frame_.modeID == 0)
        id = 4;
    if (frame_.copyright && frame_.original && !frame_.protection)
        id = 1;
    if (frame_.xing && frame_.original)
        id = 1;
    if (frame_.layerID == 2)
        id = 7;
    if (frame_.modeID == 2 && frame_.protection)
        id = 6;
    if (vendorID_.rfind("LAME", 0) == 0)
        id = 3;
    if (vendorID_.rfind("GOGO", 0) == 0)
        id = 5;
    return id;
}

std::string TMPEGaudio::Encoder() const {
    int id = EncoderID();
    std::string text = kEncoders[id >= 0 && id <= 7 ? id : 0];
    // A LAME name shaped as LAME, a digit, a dot and two digits gets those four bytes appended, so
    // "LAME1.23" gives "LAME 1.23". The end-of-file name is preferred over the VBR header's.
    if (id == 3) {
        const std::string& vendor = !vendorID_.empty() ? vendorID_ : vbr_.vendorID;
        auto digit = [&vendor](std::size_t i) { return vendor[i] >= '0' && vendor[i] <= '9'; };
        if (vendor.size() >= 8 && digit(4) && vendor[5] == '.' && digit(6) && digit(7))
            text += " " + vendor.substr(4, 4);
    }
    return text;
}

} // namespace lorvane
