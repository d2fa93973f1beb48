#pragma once

#include <optional>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/pictures/picture_info.h"

namespace lorvane {

// Pictures in an APE 2.0 tag: binary items "Cover Art (Front)", "Cover Art (Back)", ... (one key for
// each ID3v2 picture type) whose value is a file name, a zero byte and the picture's bytes.

inline constexpr std::uint32_t kApeBinaryItem = 1u << 1;

// The picture an item holds; nullopt when the item is not a binary item of a known cover key or
// its value has no zero byte after the file name. The file name becomes the description.
std::optional<TPictureInfo> PictureOfApeItem(const TAPEtag::Item& item);
// The binary item for a picture: its key by picture type ("Other" for types without one), the
// description as file name ("cover.jpg" style when it is empty).
TAPEtag::Item ApeItemOfPicture(const TPictureInfo& picture);

} // namespace lorvane
