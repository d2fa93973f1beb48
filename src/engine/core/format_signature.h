#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Formats told apart by their first bytes, so that a local file of one of them opens without
// FFmpeg's format probe, which tries every demuxer it has.

// The bytes an ID3v2 tag at the very start takes (header, body and footer); 0 without one.
uint64_t Id3v2TagBytes(std::span<const uint8_t> head);

// FFmpeg's demuxer for audio data (the file after any ID3v2 tag) that starts with these bytes,
// when the signature leaves no doubt: FLAC, Ogg, RIFF WAVE, MP4/M4A, and MPEG audio with two
// consecutive frame headers that agree. nullptr otherwise.
const char* DemuxerBySignature(std::span<const uint8_t> data);
