#pragma once

#include <string>
#include <vector>

// One user watermark as the creation options hold it (lengths in millimetres, angles in
// degrees, the colour 0x00BBGGRR), and the list that a document gets, in order.
namespace Vantrel::KRD {

struct S_WatermarkOptions {
    int type = 0; // 0 text, 1 file
    int opacity = 50;
    std::u16string pages;
    int background = 0;
    int textSubtype = 1; // 0 page stamp, 1 text
    int pageNumberFormat = 0;
    std::u16string text;
    int macros = 0;
    int textOption = 0; // text rendering mode
    int font = 4;
    int size = 48; // points
    int color = 0x808080;
    double angle = 45;
    int position = 1;
    double x = 0;
    double y = 0;
    double marginLeft = 10;
    double marginRight = 10;
    double marginTop = 10;
    double marginBottom = 10;
    int fileSubtype = 0; // 0 image, 1 PDF
    std::u16string filePath;
    int filePage = 1;
    int fillPage = 0;
    int keepAspect = 1;
    double fileWidth = 50;
    double fileHeight = 50;
    double fileAngle = 0;
    double centerX = 105;
    double centerY = 148.5;
};

struct S_WatermarkList {
    std::vector<S_WatermarkOptions> watermarks;
    // For the "&l" and "&a" macros.
    std::u16string title;
    std::u16string author;
};

} // namespace Vantrel::KRD
