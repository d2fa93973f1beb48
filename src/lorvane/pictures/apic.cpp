/*
 * Reads the attached pictures of a file's ID3v2 tag. TAPIC::Read gathers every PIC frame (ID3v2.2)
 * or APIC frame from ReadId3v2Frames. ParseApicBody splits each frame's body into MIME type,
 * picture type, description and image data.
 */
#include "lorvane/pictures/apic.h"

#include "lorvane/id3/id3v2_frames.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

std::string MimeOfPicFormat(const std::string& format) {
    std::string f = ToUpperAscii(format);
    if (f == "JPG")
        return "image/jpeg";
    if (f == "PNG")
        return "image/png";
    // Example: the format "Gif" gives "image/gif".
    return "image/" + ToLowerAscii(format);
}

} // namespace

TPictureInfo ParseApicBody(ByteView body, bool v22) {
    TPictureInfo picture;
    std::uint8_t encoding = body.at(0);
    std::size_t pos = 1;
    // Version 2.2 stores a three-character image format; later versions store a zero-terminated
    // MIME type.
    if (v22) {
        picture.mimeType = MimeOfPicFormat(body.str(1, 3));
        pos = 4;
    } else {
        std::size_t nul = body.find(0, 1);
        picture.mimeType = body.str(1, nul - 1);
        pos = nul + 1;
    }
    picture.pictureType = body.at(pos);
    ++pos;
    ByteView rest = body.sub(pos);
    std::size_t length = rest.size(), terminator = 0;
    if (encoding == 1 || encoding == 2) {
        // UTF-16 text ends at two zero bytes on an even offset, so a zero byte inside a character
        // is not taken for the end.
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
            if (rest.at(i) == 0 && rest.at(i + 1) == 0) {
                length = i;
                terminator = 2;
                break;
            }
    } else {
        length = rest.find(0);
        // Without a terminator the whole rest is the description, and the image data is empty.
        terminator = length < rest.size() ? 1 : 0;
    }
    ByteView desc = rest.sub(0, length);
    std::string text = (encoding == 1 || encoding == 2) ? Utf16ToUtf8(desc, encoding == 2)
                                                        : Decode8Bit(desc.str(0, desc.size()));
    picture.description = Trim(CutAtNul(text));
    picture.data = rest.sub(length + terminator).bytes();
    return picture;
}

bool TAPIC::ReadFromFile(const std::string& path) {
    Clear();
    fileName_ = path;
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TAPIC::Read(const ByteSource& source) {
    Clear();
    Id3TagData tag;
    if (!ReadId3v2Frames(source, tag))
        return false;
    const std::string wanted = tag.version == 2 ? "PIC" : "APIC";
    for (const Id3Frame& frame : tag.frames)
        if (frame.id == wanted && !frame.content.empty())
            pictures_.Add(ParseApicBody(ByteView(frame.content), tag.version == 2));
    return true;
}

} // namespace lorvane
