#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

// Where and how a stamp goes on a page: turned by `rotation` degrees (plus the page's own
// rotation), `opacity` percent opaque, over or under the page's content, placed from the left,
// centred or from the right (0, 1, 2) and from the top, centred or from the bottom, moved by
// the offsets in `unit` (0 point, 1 mm, 2 inch).
struct S_StampPlacement {
    int rotation = 0;
    int opacity = 100;
    bool underlay = false;
    int horizontal = 1;
    int vertical = 1;
    double offsetX = 0;
    double offsetY = 0;
    int unit = 2;
};

struct S_TextStamp {
    std::u16string text;
    int font = 4; // standard font number, 0..13
    int size = 15;
    std::uint32_t colour = 0; // 0x00BBGGRR
    bool border = false;      // the outline drawn as well (text mode 2)
    int lineWidth = 1;        // points, for the outline
    S_StampPlacement place;
};

struct S_ImageStamp {
    std::filesystem::path file;
    int widthPercent = 100; // of the image's own size, one pixel a point
    int heightPercent = 100;
    bool stretch = false; // over the whole page, the rotation and placement unused
    S_StampPlacement place;
};

// Stamp the listed pages of document `id`; the reason when the stamp cannot be drawn (a
// character its font does not hold, an image that cannot be read), else empty. A page whose
// rotation is no multiple of 90 gets no image stamp and a text stamp at the page's corner.
[[nodiscard]] std::u16string DrawTextStamp(Platform::PdfEdit::PdfEditLibrary& library,
                                           int id,
                                           const std::vector<int>& pages,
                                           const S_TextStamp& stamp);
[[nodiscard]] std::u16string DrawImageStamp(Platform::PdfEdit::PdfEditLibrary& library,
                                            int id,
                                            const std::vector<int>& pages,
                                            const S_ImageStamp& stamp);

// The message when the image of a stamp cannot be read.
inline constexpr std::u16string_view kImageNotLoaded = u"Unable to load the image file";

} // namespace Vantrel::QST
