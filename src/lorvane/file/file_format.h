#pragma once

#include <optional>
#include <string>

#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// The formats Lorvane reads a file as.
enum class FileFormat { Mpeg, Flac, Ape, Ogg, Wma, Wav, Cda };

// The format of a lower-cased extension with its dot (".mp3"); nullopt for any other.
std::optional<FileFormat> FormatOfExtension(const std::string& lowerExtension);

// Whether the start of the data looks like the format (its magic after any ID3v2 tag, or for MPEG
// a valid frame header there). Cheap: reads a few bytes.
bool ProbeFormat(FileFormat format, const ByteSource& source);

// The format a file is read as: its extension's, unless the content shows another format (each
// probe tried in a fixed order, the weak MPEG one last); the content alone for a file without an
// extension. nullopt for an extension of another kind of file, or content no probe knows without
// an extension to fall back on.
std::optional<FileFormat> DetectFileFormat(const std::string& path);

} // namespace lorvane
