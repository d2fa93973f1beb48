/*
 * Reads embedded pictures with TAPIC from ID3v2 tags built in memory, each placed in front of two
 * MPEG frames. The tests check each listed picture's MIME type, picture type, description and
 * data, then the extension and content-kind helpers. ReadPictures wraps every tag this way so that
 * each case goes through ReadFromMemory.
 */
#include <gtest/gtest.h>

#include "lorvane/builders.h"
#include "lorvane/memory_read.h"
#include "lorvane/pictures/apic.h"

using namespace lvtest;
using namespace lorvane;

namespace {
TAPIC ReadPictures(const Bytes& tag) {
    return ReadFromMemory<TAPIC>(Cat({tag, MpegFrames(2)}));
}
// A JPEG start: the SOI marker followed by a JFIF APP0 segment, enough for SniffPictureKind to
// recognise it.
const Bytes kJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0};
} // namespace

TEST(Pictures, ListsApicFramesInOrderWithTheirDescriptions) {
    // Apic takes the encoding byte, MIME type, picture type, description and data. The second
    // picture has a BOM-led UTF-16 description, and the TIT2 frame between the two must not
    // disturb their order.
    TAPIC apic = ReadPictures(Id3v2(
        3, {{"APIC", Apic(0, "image/jpeg", 3, B("front"), kJpeg)},
            {"TIT2", {0, 'x'}},
            {"APIC", Apic(1, "image/png", 4, Cat({{0xFF, 0xFE}, Utf16("back", false)}), Bytes(200, 1))}}));
    ASSERT_EQ(apic.Pictures().Count(), 2u);
    const TPictureInfo& front = apic.Pictures().Item(0);
    EXPECT_EQ(front.mimeType, "image/jpeg");
    EXPECT_EQ(front.pictureType, 3);
    EXPECT_EQ(front.description, "front");
    EXPECT_EQ(front.data, kJpeg);
    EXPECT_EQ(front.Extension(), "jpeg");
    const TPictureInfo& back = apic.Pictures().Item(1);
    EXPECT_EQ(back.description, "back");
    EXPECT_EQ(back.data.size(), 200u);
}

TEST(Pictures, ReadsUtf8DescriptionsV24SizesAndV22Pic) {
    Bytes big(5000, 0x77);
    TAPIC v4 = ReadPictures(Id3v2(4, {{"APIC", Apic(3, "image/jpeg", 0, B("Обложка"), Cat({kJpeg, big}))}}));
    ASSERT_EQ(v4.Pictures().Count(), 1u);
    EXPECT_EQ(v4.Pictures().Item(0).description, "Обложка");
    EXPECT_EQ(v4.Pictures().Item(0).data.size(), kJpeg.size() + big.size());

    // An ID3v2.2 PIC body: encoding 0, the three-letter format "JPG" in place of a MIME type,
    // picture type 3, the description "d" ended by 0, then the data. The format is reported as
    // image/jpeg.
    Bytes pic = Cat({{0}, B("JPG"), {3}, B("d"), {0}, Bytes(30000, 5)});
    TAPIC v2 = ReadPictures(Id3v2(2, {{"PIC", pic}}));
    ASSERT_EQ(v2.Pictures().Count(), 1u);
    EXPECT_EQ(v2.Pictures().Item(0).mimeType, "image/jpeg");
    EXPECT_EQ(v2.Pictures().Item(0).data.size(), 30000u);
}

TEST(Pictures, ExtensionsAndContentDetection) {
    TPictureInfo p;
    p.mimeType = "image/x-png";
    p.data = {1};
    // The extension is the MIME subtype, and "x-png" maps to no known kind; a MIME type that is
    // not image/ gives "unknown".
    EXPECT_EQ(p.Extension(), "x-png");
    EXPECT_EQ(PictureKindForExtension("." + p.Extension()), PictureKind::None);
    p.mimeType = "text/plain";
    EXPECT_EQ(p.Extension(), "unknown");
    EXPECT_EQ(PictureKindForExtension(".jpg"), PictureKind::Jpeg);
    EXPECT_EQ(PictureKindForExtension(".JPEG"), PictureKind::Jpeg);
    EXPECT_EQ(SniffPictureKind(kJpeg), PictureKind::Jpeg); // e.g. a JPEG stored as image/png
    EXPECT_EQ(SniffPictureKind({0x89, 'P', 'N', 'G', 13, 10, 26, 10}), PictureKind::Png);
    // A TIFF little-endian header is neither JPEG nor PNG.
    EXPECT_EQ(SniffPictureKind({'I', 'I', 0x2A, 0}), PictureKind::None);
}
