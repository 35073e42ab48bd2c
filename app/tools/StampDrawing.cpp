/*
 * Draws a text or an image on a list of pages through the PDF library, placed as the reader sees
 * the page even when the page is turned. Both functions select the document, load the font or
 * image once, and then for each page let DrawingState set the unit and drawing options before they
 * measure the page, work out an anchor and draw. They return empty text on success and a message
 * otherwise. DrawingState is built after loading, so its destructor restores the library on every
 * later return.
 */
#include "app/tools/StampDrawing.h"

#include "app/tools/HeaderFooter.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <array>

namespace Vantrel::QST {

using Platform::PdfEdit::PdfEditLibrary;

namespace {

// Lengths per point in the unit (0 point, 1 mm, 2 inch).
double PerPoint(int unit) {
    // A line width of 2 points becomes 2 * 25.4 / 72, about 0.71, in millimetres.
    return unit == 1 ? 25.4 / 72 : (unit == 2 ? 1.0 / 72 : 1.0);
}

// Index 0 takes the first value, 1 the centre, and every other index the last.
double Pick(int index, double first, double centre, double last) {
    return index == 0 ? first : (index == 1 ? centre : last);
}

// The text's anchor on a page of width w and height h turned by r, for a text h0 high.
std::array<double, 2> TextAnchor(const S_StampPlacement& p, int r, double w, double h, double h0) {
    const double u = p.offsetX;
    const double t = p.offsetY;
    // Positions are in the coordinates of the unturned page, so on a page turned by 90 or 270 the
    // vertical choice sets x and the horizontal one sets y. With w 600, h 800, h0 20 and offsets
    // 10 and 15, top left gives (10, 765) at 0, since 800 - 20 - 15 = 765, and (35, 10) at 90,
    // since 15 + 20 = 35.
    switch (r) {
    case 0:
        return {Pick(p.horizontal, u, u + w / 2, w - u),
                Pick(p.vertical, h - h0 - t, t + (h - h0) / 2, t)};
    case 90:
        return {Pick(p.vertical, t + h0, (w - h0) / 2 - t, w - t),
                Pick(p.horizontal, u, u + h / 2, h - u)};
    case 180:
        return {Pick(p.horizontal, w - u, w / 2 - u, u),
                Pick(p.vertical, t + h0, (h - h0) / 2 - t, h - t)};
    case 270:
        return {Pick(p.vertical, w - h0 - t, t + (w - h0) / 2, t),
                Pick(p.horizontal, h - u, h / 2 - u, u)};
    default:
        return {0, 0};
    }
}

// The image's lower-left corner before turning, for an image iw by ih.
std::array<double, 2>
ImageAnchor(const S_StampPlacement& p, int r, double w, double h, double iw, double ih) {
    const double u = p.offsetX;
    const double t = p.offsetY;
    // The anchor is the corner from which the turned image extends, so the image's width counts
    // here, unlike in TextAnchor, where alignment handles it. With w 600, iw 100 and offset 10,
    // the right choice at 0 gives x 600 - 100 - 10 = 490. At 180 the left choice gives 590, and
    // the image runs back from there to 490.
    switch (r) {
    case 0:
        return {Pick(p.horizontal, u, u + (w - iw) / 2, w - iw - u),
                Pick(p.vertical, h - ih - t, t + (h - ih) / 2, t)};
    case 90:
        return {Pick(p.vertical, t + ih, (w + ih) / 2 - t, w - t),
                Pick(p.horizontal, u, u + (h - iw) / 2, h - iw - u)};
    case 180:
        return {Pick(p.horizontal, w - u, (w + iw) / 2 - u, u + iw),
                Pick(p.vertical, t + ih, (h + ih) / 2 - t, h - t)};
    default: // 270
        return {Pick(p.vertical, w - ih - t, t + (w - ih) / 2, t),
                Pick(p.horizontal, h - u, (h + iw) / 2 - u, u + iw)};
    }
}

// Puts the library's unit, origin, transparency and underlay back when the stamp ends.
class DrawingState {
  public:
    explicit DrawingState(PdfEditLibrary& library)
        : library(library), unit(static_cast<int>(library.Unit())),
          origin(static_cast<int>(library.CoordinateOrigin())) {}
    ~DrawingState() {
        // Underlay and transparency go to 0, not to a remembered value; unit and origin return to
        // what they were at construction.
        library.SetUnderlay(0);
        library.SetTransparency(0);
        library.SetMeasurementUnit(unit);
        library.SetOrigin(origin);
    }
    DrawingState(const DrawingState&) = delete;
    DrawingState& operator=(const DrawingState&) = delete;

    // Selects the page in the placement's unit and origin 0; its rotation, or -1.
    int BeginPage(int page, const S_StampPlacement& place) {
        // Nothing has been set yet at this point. Both drawing functions skip such a page without
        // a message.
        if (library.SelectPage(page) == 0) {
            return -1;
        }
        // Set before the caller reads the page size and text height, so that these can be combined
        // with the placement's offsets.
        library.SetMeasurementUnit(place.unit);
        library.SetOrigin(0);
        library.SetUnderlay(place.underlay ? 1 : 0);
        // The library takes transparency, the placement holds opacity: 70 becomes 30. Values
        // outside 0 to 100 are clamped first, so 120 gives 0.
        library.SetTransparency(100 - std::clamp(place.opacity, 0, 100));
        return NormalRotation(library.PageRotation());
    }

  private:
    PdfEditLibrary& library;
    int unit;
    int origin;
};

std::u16string Refusal(std::u16string_view what, int page, const PdfEditLibrary& library) {
    std::u16string text(what);
    const std::string number = std::to_string(page);
    text.append(u" on page ")
        .append(number.begin(), number.end())
        .append(u": ")
        .append(Platform::Utf8ToUtf16Replacing(library.LastError()));
    return text;
}

} // namespace

std::u16string DrawTextStamp(PdfEditLibrary& library,
                             int id,
                             const std::vector<int>& pages,
                             const S_TextStamp& stamp) {
    if (library.SelectDocument(id) == 0) {
        return u"The document is not open in the PDF editing library.";
    }
    // Added after the document is selected, and once for all pages; each page then selects it by
    // its id.
    const int fontId = library.AddStandardFont(stamp.font);
    if (fontId == 0) {
        return Platform::Utf8ToUtf16Replacing(library.LastError());
    }
    DrawingState state(library);
    for (const int page : pages) {
        const int r = state.BeginPage(page, stamp.place);
        if (r < 0) {
            continue;
        }
        // The lowest byte is the first component: 0x0080FF gives 1.0, about 0.5 and 0. The line
        // colour takes the same bytes, so a border matches the text.
        library.SetTextColor((stamp.colour & 0xFF) / 255.0, (stamp.colour >> 8 & 0xFF) / 255.0,
                             (stamp.colour >> 16 & 0xFF) / 255.0);
        library.SetLineColor((stamp.colour & 0xFF) / 255.0, (stamp.colour >> 8 & 0xFF) / 255.0,
                             (stamp.colour >> 16 & 0xFF) / 255.0);
        library.SelectFont(fontId);
        library.SetTextSize(stamp.size);
        library.SetTextMode(stamp.border ? 2 : 0);
        if (stamp.border) {
            library.SetLineWidth(stamp.lineWidth * PerPoint(stamp.place.unit));
        }
        // Measured after the font and size are set, because it depends on both.
        const double textHeight = library.GetTextHeight();
        const double w = library.PageWidth();
        const double h = library.PageHeight();
        const auto [x, y] = TextAnchor(stamp.place, r, w, h, textHeight);
        // The anchor is the left edge, the centre or the right edge of the text, so the alignment
        // must follow the same horizontal choice.
        library.SetTextAlign(r % 90 == 0 ? stamp.place.horizontal : 0);
        // Adding the page's rotation keeps the angle as the reader sees it: 30 degrees on a page
        // turned by 90 is drawn at 120.
        const int drawn = library.DrawRotatedText(x, y, stamp.place.rotation + r, stamp.text);
        // Reset before the result is tested, so the early return leaves the mode at 0 as well.
        library.SetTextMode(0);
        if (drawn == 0) {
            return Refusal(u"The text cannot be drawn", page, library);
        }
    }
    return {};
}

std::u16string DrawImageStamp(PdfEditLibrary& library,
                              int id,
                              const std::vector<int>& pages,
                              const S_ImageStamp& stamp) {
    if (library.SelectDocument(id) == 0) {
        return u"The document is not open in the PDF editing library.";
    }
    const int imageId = library.AddImageFromFile(stamp.file, 0);
    if (imageId == 0) {
        return std::u16string(kImageNotLoaded);
    }
    // One pixel counts as one point.
    const double perPoint = PerPoint(stamp.place.unit);
    // An image 200 pixels wide at 50 percent is 100 points wide, or about 35.28 in millimetres.
    const double iw = library.ImageWidth() * stamp.widthPercent / 100.0 * perPoint;
    const double ih = library.ImageHeight() * stamp.heightPercent / 100.0 * perPoint;
    DrawingState state(library);
    for (const int page : pages) {
        const int r = state.BeginPage(page, stamp.place);
        if (r < 0 || r % 90 != 0) {
            continue;
        }
        const double w = library.PageWidth();
        const double h = library.PageHeight();
        library.SelectImage(imageId);
        int drawn = 0;
        if (stamp.stretch) {
            // Each frame holds the corner, width, height and angle that fill the page, and r / 90
            // picks one. At 90 the image starts at the lower right corner (w, 0), its width runs
            // up the page height h and its height runs back across w. The stamp's own position,
            // size and rotation are not used.
            const std::array<double, 5> frames[] = {
                {0, 0, w, h, 0}, {w, 0, h, w, 90}, {w, h, w, h, 180}, {0, h, h, w, 270}};
            const auto& f = frames[r / 90];
            drawn = library.DrawRotatedImage(f[0], f[1], f[2], f[3], f[4]);
        } else {
            const auto [x, y] = ImageAnchor(stamp.place, r, w, h, iw, ih);
            drawn = library.DrawRotatedImage(x, y, iw, ih, stamp.place.rotation + r);
        }
        if (drawn == 0) {
            // Stops at the first page that is refused; the pages before it in the list have been
            // drawn by then.
            return Refusal(u"The image cannot be drawn", page, library);
        }
    }
    return {};
}

} // namespace Vantrel::QST
