#pragma once

#include <QRect>
#include <QSize>

// Where the playlist and equalizer windows put their controls. The package carries control places
// only for the main window, so these two windows and the skins drawn for them share this layout.
namespace SkinLayout {

// Playlist window at its design size (the skin's playlist images are this big).
inline constexpr QSize PlaylistSize{301, 400};
inline constexpr QRect PlaylistCaption{12, 6, 240, 20};     // drag area with the window's title
inline constexpr QRect PlaylistClose{273, 8, 18, 16};       // ImgButton7 "Закрыть"
inline constexpr QRect PlaylistList{12, 34, 266, 295};      // Main_PlayList: width − 35, height − 105
inline constexpr QRect PlaylistScrollBar{279, 34, 12, 295}; // ImgTrackBar1
inline constexpr QRect PlaylistSearch{12, 336, 253, 20};    // Edit1: width − 48
inline constexpr QRect PlaylistListButton{12, 364, 40, 22}; // ImgButton8 "Список"
inline constexpr QRect PlaylistResizer{287, 386, 14, 14};
// ImgButton1 .. ImgButton6: add, delete, options, repeat all, favourite, random.
inline constexpr int PlaylistButtonWidth = 14;
inline constexpr int PlaylistButtonHeight = 22;
inline constexpr int PlaylistButtonTop = 364;
inline constexpr QRect PlaylistButton(int index) { // index 0..5
    return QRect((PlaylistSize.width() - 101) / 2 + index * (PlaylistButtonWidth + 3), PlaylistButtonTop,
                 PlaylistButtonWidth, PlaylistButtonHeight);
}

// Equalizer window.
inline constexpr QSize EqSize{330, 150};
inline constexpr QRect EqPower{12, 7, 34, 16};  // ImgButton2: equalizer on/off
inline constexpr QRect EqClose{302, 7, 18, 16}; // ImgButton1 "Закрыть"
inline constexpr int EqBandCount = 10;
inline constexpr QRect EqBand(int index) { // ImgTrackBar1 .. ImgTrackBar10, index 0..9
    return QRect(24 + index * 29, 34, 22, 88);
}
inline constexpr int EqBandHz[EqBandCount] = {80, 170, 310, 600, 1000, 3000, 6000, 10000, 12000, 16000};

} // namespace SkinLayout
