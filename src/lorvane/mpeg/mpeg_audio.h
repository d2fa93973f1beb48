#pragma once

#include <cstdint>
#include <string>

#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// The header some encoders put in the first frame: "Xing" (a variable rate), "Info" (the same
// layout, written by LAME for a constant rate) or "VBRI" (Fraunhofer).
struct TVBRData {
    bool found = false;
    std::string id;         // "Xing", "Info" or "VBRI"
    bool hasFrames = false; // the header carries a frame count
    std::uint32_t frames = 0;
    std::uint32_t bytes = 0;
    std::uint8_t scale = 0;
    std::string vendorID;

    // The stream's rate varies: a Xing or VBRI header, never an Info one.
    bool Variable() const { return found && id != "Info"; }
};

struct TMPEGFrame {
    bool found = false;
    std::uint64_t position = 0; // offset of the header within the buffer it was found in
    std::uint16_t size = 0;
    bool xing = false;
    std::uint8_t data[4] = {0, 0, 0, 0};
    std::uint8_t versionID = 1;
    std::uint8_t layerID = 0;
    bool protection = false;
    std::uint8_t bitRateID = 0;
    std::uint8_t sampleRateID = 3;
    bool padding = false;
    bool privateBit = false;
    std::uint8_t modeID = 4;
    std::uint8_t modeExtensionID = 4;
    bool copyright = false;
    bool original = false;
    std::uint8_t emphasisID = 2;
    // The table bit rate of the frame after this one: what an Info frame, written at the lowest
    // rate its header fits in, does not show about a constant-rate stream.
    std::uint32_t nextBitRate = 0;
};

// The first frame header, VBR header and encoder hints of an MPEG audio file, with its tags.
class TMPEGaudio {
public:
    void Reset();
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);

    std::uint64_t FileLength() const { return fileLength_; }
    const std::string& VendorID() const { return vendorID_; }
    const TVBRData& VBR() const { return vbr_; }
    const TMPEGFrame& Frame() const { return frame_; }
    TID3v1& ID3v1() { return id3v1_; }
    TID3v2& ID3v2() { return id3v2_; }
    const TID3v1& ID3v1() const { return id3v1_; }
    const TID3v2& ID3v2() const { return id3v2_; }

    std::string Version() const;
    std::string Layer() const;
    // The stream's rate: the average over a Xing or VBRI header's counts, the audio frames' rate
    // after an Info frame, else the first frame's.
    std::uint32_t BitRate() const;
    // The table rate of the first frame alone.
    std::uint32_t FrameBitRate() const;
    std::uint32_t SampleRate() const;
    std::string ChannelMode() const;
    std::string Emphasis() const;
    // The frame count of a Xing, Info or VBRI header, else the audio size over the frame length.
    std::uint64_t Frames() const;
    double Duration() const;
    int EncoderID() const;
    std::string Encoder() const;
    bool Valid() const;

private:
    std::uint64_t AudioSize() const;
    std::uint32_t Coefficient() const;
    std::uint32_t PaddingSize() const;

    std::uint64_t fileLength_ = 0;
    std::string vendorID_;
    TVBRData vbr_;
    TMPEGFrame frame_;
    TID3v1 id3v1_;
    TID3v2 id3v2_;
};

} // namespace lorvane
