#pragma once

#include <string>

#include "lorvane/pictures/picture_info.h"
#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/byte_view.h"

namespace lorvane {

// The pictures attached to a file's ID3v2 tag (APIC frames, PIC in ID3v2.2), in frame order.
// Read-only: the tag writers keep these frames as they are.
class TAPIC {
public:
    void Clear() { pictures_.Clear(); }
    // True when the file's first 10 bytes could be read; the list then holds what was found.
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);
    const TPictureInfoArray& Pictures() const { return pictures_; }
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    TPictureInfoArray pictures_;
};

// Parses the body of an APIC frame (or of an ID3v2.2 PIC frame, whose image format is three
// letters such as "JPG" in place of a MIME type).
TPictureInfo ParseApicBody(ByteView body, bool v22);

} // namespace lorvane
