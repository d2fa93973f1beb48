#pragma once

#include "skin/skin_package.h"

#include <QString>

// A skin source folder holds one file per part (SkinPartFileName) and "places.ini":
//   [Skin]        Name=<skin name>
//   [ImgButton1]  Normal=visible,left,top,width,height   Mini=visible,left,top,width,height
// and so on for every control (SkinControlName). A control without a section is hidden in both forms.
// An optional subfolder "2x" holds double-resolution pictures under the same file names, each exactly
// twice its 1x picture's width and height; parts it lacks are shown from their 1x picture.
constexpr const char* SkinPlacesFileName = "places.ini";
constexpr const char* SkinHiResFolderName = "2x";

// Builds the package bytes of a source folder. Every image must decode as BMP and both font texts
// must be text; returns false with a one-line reason otherwise.
bool PackSkinFolder(const QString& folder, QByteArray& packageBytes, QString* error = nullptr);

// The places.ini text for a header (what PackSkinFolder reads back).
QString SkinPlacesText(const TSkinHeader& header);
