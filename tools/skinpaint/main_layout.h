#pragma once

#include <QRect>
#include <QSize>

// Where the painted skins put the main window's controls (written into the package's places).
namespace MainLayout {
inline constexpr QSize Normal{320, 118};
inline constexpr QSize Mini{262, 30};
inline constexpr QRect Display{10, 26, 300, 44};
inline constexpr QRect Title{18, 30, 284, 18};       // ImgRunString1
inline constexpr QRect LongTime{18, 50, 170, 16};    // Label3 "[1:00:00/ 1:00:00]"
inline constexpr QRect BitRate{206, 50, 96, 16};     // Label5, right-aligned by the window
inline constexpr QRect ShortTime{18, 50, 80, 16};    // Label1, shown in the mini form
inline constexpr QRect Position{12, 72, 296, 16};    // ImgTrackBar1
inline constexpr QRect Play{44, 90, 28, 24};         // ImgButton1
inline constexpr QRect Prev{14, 92, 26, 20};         // ImgButton4
inline constexpr QRect Stop{76, 92, 26, 20};         // ImgButton10
inline constexpr QRect Next{106, 92, 26, 20};        // ImgButton3
inline constexpr QRect Repeat{142, 92, 24, 20};      // ImgButton5
inline constexpr QRect PlaylistBtn{168, 92, 24, 20}; // ImgButton2
inline constexpr QRect EqBtn{194, 92, 24, 20};       // ImgButton8
inline constexpr QRect SpeakerIcon{222, 94, 16, 16};
inline constexpr QRect Volume{238, 94, 72, 16};  // ImgTrackBar2
inline constexpr QRect OnTop{246, 6, 20, 16};    // ImgButton7
inline constexpr QRect PinBtn{268, 6, 20, 16};   // ImgButton9
inline constexpr QRect CloseBtn{290, 6, 20, 16}; // ImgButton6
// Mini form.
inline constexpr QRect MiniDisplay{4, 4, 254, 22};
inline constexpr QRect MiniTitle{10, 6, 170, 18};
inline constexpr QRect MiniTime{184, 6, 70, 18}; // Label1; Label3's mini left marks the restore zone
inline constexpr int SliderSize = 10;            // position and volume knobs, square
} // namespace MainLayout
