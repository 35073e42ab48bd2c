// The drawing calls of the editing library: transparency and underlay, text in the standard
// fonts, lines and circles, images.
#include "platform/pdfedit/LibraryGuard.h"
#include "platform/pdfedit/PageContent.h"
#include "platform/pdfedit/PageDrawing.h"
#include "platform/pdfedit/PdfEditDocument.h"
#include "platform/pdfedit/PdfImage.h"
#include "platform/pdfedit/StandardFonts.h"

#include <cmath>

namespace Vantrel::Platform::PdfEdit {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Both ends are allowed; NaN and infinity are not, so neither can end up in a colour operator.
bool IsColourPart(double value) {
    return std::isfinite(value) && value >= 0 && value <= 1;
}

// Returns the document's one object for this standard font and makes it on first use. The cache
// sits in the document and not in the library because an indirect object belongs to the QPDF that
// made it; pages of the same document then share a single font dictionary.
QPDFObjectHandle FontObject(PdfEditDocument& document, int standardFont) {
    auto found = document.standardFonts.find(standardFont);
    if (found != document.standardFonts.end()) {
        return found->second;
    }
    const StandardFontMetrics& metrics = StandardFont(standardFont);
    auto font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + metrics.baseFont));
    // Symbolic fonts keep their built-in encoding. WinAnsiEncoding would map their codes to Latin
    // glyph names, which they do not have.
    if (!metrics.symbolic) {
        font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    }
    auto indirect = document.Pdf().makeIndirectObject(font);
    document.standardFonts.emplace(standardFont, indirect);
    return indirect;
}

// Turns the percentage into an opacity: 0 gives 1.0 (opaque), 25 gives 0.75, 100 gives 0.
DrawingState StateOf(int transparency, bool underlay) {
    return {1.0 - transparency / 100.0, underlay};
}

std::string RgbText(const std::array<double, 3>& colour) {
    return PdfNumber(colour[0]) + ' ' + PdfNumber(colour[1]) + ' ' + PdfNumber(colour[2]);
}

} // namespace

// Converts a point as the left top corner of a rectangle without size, so points obey the same
// unit and origin rules as rectangles do. The media box of the selected page takes part, so the
// same x and y may land elsewhere on a page of another size. The result is in PDF points.
std::array<double, 2> PdfEditLibrary::PagePoint(double x, double y) {
    auto& document = Selected();
    const PdfRect media = document.MediaBox(document.selectedPage);
    const PdfRect at = RectFromLeftTop(x, y, 0, 0, unit, origin, media);
    return {at.llx, at.ury};
}

// Maps the selected font id to its standard font number. It throws when nothing is selected, so
// callers run it inside Guarded, which turns the exception into their failure value and the error
// text.
int PdfEditLibrary::SelectedStandardFont() const {
    const auto found = fonts.find(selectedFont);
    if (found == fonts.end()) {
        throw Refused("no font is selected");
    }
    return found->second;
}

// Takes effect on later drawings, which read the value when they are placed. A refused percentage
// leaves the previous one in force.
int PdfEditLibrary::SetTransparency(int percent) {
    if (percent < 0 || percent > 100) {
        lastError = "a transparency is a percentage from 0 to 100";
        return 0;
    }
    transparency = percent;
    lastError.clear();
    return 1;
}

int PdfEditLibrary::SetUnderlay(int value) {
    underlay = value != 0;
    lastError.clear();
    return 1;
}

int PdfEditLibrary::AddStandardFont(int standardFont) {
    return Guarded(0, [&] {
        // Called only for its exception: an unknown number throws here, before an id is used up.
        // No document is needed yet, because FontObject creates the font when text is first drawn.
        // Adding the same font twice gives two ids for one font number.
        static_cast<void>(StandardFont(standardFont));
        const int id = nextFontId++;
        fonts.emplace(id, standardFont);
        selectedFont = id;
        return id;
    });
}

int PdfEditLibrary::SelectFont(int fontId) {
    return Guarded(0, [&] {
        if (fonts.find(fontId) == fonts.end()) {
            throw Refused("no font " + std::to_string(fontId));
        }
        selectedFont = fontId;
        return 1;
    });
}

int PdfEditLibrary::SetTextSize(double points) {
    // The isfinite test is needed for NaN, which would pass both comparisons that follow it.
    if (!std::isfinite(points) || points <= 0 || points > 10000) {
        lastError = "a text size is above 0 and at most 10000 points";
        return 0;
    }
    textSize = points;
    lastError.clear();
    return 1;
}

int PdfEditLibrary::SetTextColor(double red, double green, double blue) {
    if (!IsColourPart(red) || !IsColourPart(green) || !IsColourPart(blue)) {
        lastError = "a colour's parts are from 0 to 1";
        return 0;
    }
    textColour = {red, green, blue};
    lastError.clear();
    return 1;
}

int PdfEditLibrary::SetTextMode(int mode) {
    // The range is that of PDF's text rendering modes.
    if (mode < 0 || mode > 7) {
        lastError = "a text mode is from 0 to 7";
        return 0;
    }
    textMode = mode;
    lastError.clear();
    return 1;
}

int PdfEditLibrary::SetTextAlign(int alignment) {
    // The number is also used in arithmetic: DrawRotatedText shifts the text by alignment / 2 of
    // its width, so 0, 1 and 2 mean none, half and all of it.
    if (alignment < 0 || alignment > 2) {
        lastError = "a text alignment is 0 (left), 1 (centre) or 2 (right)";
        return 0;
    }
    textAlign = alignment;
    lastError.clear();
    return 1;
}

double PdfEditLibrary::GetTextWidth(std::u16string_view text) {
    return Guarded(0.0, [&] {
        const int number = SelectedStandardFont();
        const EncodedText encoded = EncodeForStandardFont(number, text);
        // Font widths are in thousandths of the text size. "Hello" in Helvetica adds up to 2278,
        // so at size 20 it is 2278 * 20 / 1000 = 45.56 points, or about 16.07 when the unit is
        // millimetres. Characters the font lacks have no code and add no width here, whereas
        // DrawRotatedText refuses them.
        const double points = CodedTextWidth(StandardFont(number), encoded.codes) * textSize / 1000;
        return points / PointsPerUnit(unit);
    });
}

double PdfEditLibrary::GetTextHeight() {
    return Guarded(0.0, [&] {
        const StandardFontMetrics& font = StandardFont(SelectedStandardFont());
        // The descender is negative, so subtracting it adds the depth below the baseline to the
        // height above it.
        return (font.ascender - font.descender) * textSize / 1000 / PointsPerUnit(unit);
    });
}

double PdfEditLibrary::GetTextDescent() {
    return Guarded(0.0, [&] {
        const StandardFontMetrics& font = StandardFont(SelectedStandardFont());
        // Negated to give the depth below the baseline as a positive length.
        return -font.descender * textSize / 1000 / PointsPerUnit(unit);
    });
}

// Draws text turned by `angle` degrees, counterclockwise, about the point x, y, which is the
// bottom of the text's box and not its baseline. The refusals come before the page is touched, so
// a failed call draws nothing.
int PdfEditLibrary::DrawRotatedText(double x, double y, double angle, std::u16string_view text) {
    return Guarded(0, [&] {
        const int number = SelectedStandardFont();
        const StandardFontMetrics& font = StandardFont(number);
        const EncodedText encoded = EncodeForStandardFont(number, text);
        // The codes leave out what the font cannot hold; drawing them anyway would silently drop
        // characters, so the whole text is refused and the error names the missing ones.
        if (!encoded.missing.empty()) {
            throw Refused("the font " + font.baseFont + " cannot draw the characters " +
                          CodePointList(encoded.missing) + ": the text was not drawn");
        }
        if (!std::isfinite(angle)) {
            throw Refused("an angle is a number");
        }
        auto& document = Selected();
        const auto corner = PagePoint(x, y);
        // The baseline starts above the corner by the descenders' depth, turned with the text.
        const double depth = -font.descender * textSize / 1000;
        const double a = angle * kPi / 180.0;
        // Centred and right-aligned text starts half or all of its width before the point.
        const double shift =
            CodedTextWidth(font, encoded.codes) * textSize / 1000 * (textAlign / 2.0);
        // Both offsets are turned with the text: depth at a right angle to the baseline, shift
        // back along it. For a centred text 60 points wide with a depth of 5 at (100, 50), the
        // baseline starts at (70, 55) for angle 0, and at (95, 20) for angle 90, from where it
        // runs up the page.
        const double baseX = corner[0] - depth * std::sin(a) - shift * std::cos(a);
        const double baseY = corner[1] + depth * std::cos(a) - shift * std::sin(a);
        const std::string content =
            TextContent(encoded.codes, textSize, textColour, textMode, baseX, baseY, angle);
        // FontObject runs only now, after the refusals, so a text that is turned down adds no font
        // to the document.
        PlaceDrawing(document, document.selectedPage, content,
                     {{"/Font", "/F1", FontObject(document, number)}},
                     StateOf(transparency, underlay));
        return 1;
    });
}

int PdfEditLibrary::SetLineColor(double red, double green, double blue) {
    if (!IsColourPart(red) || !IsColourPart(green) || !IsColourPart(blue)) {
        lastError = "a colour's parts are from 0 to 1";
        return 0;
    }
    lineColour = {red, green, blue};
    lastError.clear();
    return 1;
}

int PdfEditLibrary::SetFillColor(double red, double green, double blue) {
    if (!IsColourPart(red) || !IsColourPart(green) || !IsColourPart(blue)) {
        lastError = "a colour's parts are from 0 to 1";
        return 0;
    }
    fillColour = {red, green, blue};
    lastError.clear();
    return 1;
}

int PdfEditLibrary::SetLineWidth(double width) {
    // The width is stored in points, converted with the unit in force at this call. Zero is
    // accepted: PDF draws it as the thinnest line the device can show.
    const double points = width * PointsPerUnit(unit);
    if (!std::isfinite(points) || points < 0 || points > 10000) {
        lastError = "a line width is from 0 to 10000 points";
        return 0;
    }
    lineWidth = points;
    lastError.clear();
    return 1;
}

int PdfEditLibrary::DrawLine(double x1, double y1, double x2, double y2) {
    return Guarded(0, [&] {
        auto& document = Selected();
        const auto from = PagePoint(x1, y1);
        const auto to = PagePoint(x2, y2);
        // The pair q and Q confines the width (w) and the stroke colour (RG) to this line; m and l
        // build the path and S strokes it.
        const std::string content = "q " + PdfNumber(lineWidth) + " w " + RgbText(lineColour) +
                                    " RG " + PdfNumber(from[0]) + ' ' + PdfNumber(from[1]) + " m " +
                                    PdfNumber(to[0]) + ' ' + PdfNumber(to[1]) + " l S Q\n";
        PlaceDrawing(document, document.selectedPage, content, {}, StateOf(transparency, underlay));
        return 1;
    });
}

int PdfEditLibrary::DrawCircle(double x, double y, double radius, int fill) {
    return Guarded(0, [&] {
        // This check also guards the lookup in kPaint below, which has entries for 0, 1 and 2
        // only.
        if (fill < 0 || fill > 2) {
            throw Refused("a circle is stroked (0), filled (1) or both (2)");
        }
        // A radius is a length, so it is only scaled by the unit; the centre goes through
        // PagePoint, which applies the origin as well.
        const double r = radius * PointsPerUnit(unit);
        if (!std::isfinite(r) || r <= 0) {
            throw Refused("a circle's radius is above 0");
        }
        auto& document = Selected();
        const auto centre = PagePoint(x, y);
        constexpr const char* kPaint[] = {"S", "f", "B"};
        // Both colours are written whatever `fill` is; the closing operator decides which of them
        // is used: S strokes, f fills, B does both.
        const std::string content = "q " + PdfNumber(lineWidth) + " w " + RgbText(lineColour) +
                                    " RG " + RgbText(fillColour) + " rg " +
                                    CirclePath(centre[0], centre[1], r) + kPaint[fill] + " Q\n";
        PlaceDrawing(document, document.selectedPage, content, {}, StateOf(transparency, underlay));
        return 1;
    });
}

int PdfEditLibrary::AddImageFromFile(const std::filesystem::path& file, int /*options*/) {
    return Guarded(0, [&] {
        auto& document = Selected();
        const PdfImage image = MakeImageXObject(document.Pdf(), file);
        const int id = nextImageId++;
        // One id is the key in two maps: the document holds the image object, the library holds
        // the owning document and the pixel size. PlaceImage depends on both entries. A file that
        // cannot be read throws above, before an id is taken.
        document.images.emplace(id, image.xobject);
        images.emplace(id, ImageEntry{selectedId, image.width, image.height});
        selectedImage = id;
        return id;
    });
}

int PdfEditLibrary::SelectImage(int imageId) {
    return Guarded(0, [&] {
        // An image of any document can be selected; whether it fits the selected document is
        // checked only when it is drawn.
        if (images.find(imageId) == images.end()) {
            throw Refused("no image " + std::to_string(imageId));
        }
        selectedImage = imageId;
        return 1;
    });
}

// Gives the width in pixels, or 0 when no image is selected; it leaves lastError alone.
int PdfEditLibrary::ImageWidth() {
    const auto found = images.find(selectedImage);
    return found == images.end() ? 0 : found->second.width;
}

int PdfEditLibrary::ImageHeight() {
    const auto found = images.find(selectedImage);
    return found == images.end() ? 0 : found->second.height;
}

int PdfEditLibrary::DrawImage(double left, double top, double width, double height) {
    return Guarded(0, [&] {
        auto& document = Selected();
        const PdfRect media = document.MediaBox(document.selectedPage);
        const PdfRect r = RectFromLeftTop(left, top, width, height, unit, origin, media);
        // Written as a negated comparison so that NaN is refused along with zero. With the origin
        // at the bottom left, a 40 x 20 image at left 20, top 90 covers y from 70 to 90.
        if (!(r.Width() > 0) || !(r.Height() > 0)) {
            throw Refused("an image is drawn with a width and a height");
        }
        PlaceImage(document, TurnedRectangle(r.llx, r.lly, r.Width(), r.Height(), 0));
        return 1;
    });
}

// Unlike DrawImage, this takes the bottom left corner and turns the image about it: 30 x 10 at
// (150, 10) with angle 90 stands upright over x 140 to 150 and y 10 to 40. Zero and non-finite
// sizes are refused, while a negative size goes on into the matrix.
int PdfEditLibrary::DrawRotatedImage(
    double left, double bottom, double width, double height, double angle) {
    return Guarded(0, [&] {
        auto& document = Selected();
        const double k = PointsPerUnit(unit);
        const double w = width * k;
        const double h = height * k;
        if (!std::isfinite(w) || !std::isfinite(h) || !(std::fabs(w) > 0) || !(std::fabs(h) > 0) ||
            !std::isfinite(angle)) {
            throw Refused("an image is drawn with a width and a height");
        }
        const auto corner = PagePoint(left, bottom);
        PlaceImage(document, TurnedRectangle(corner[0], corner[1], w, h, angle));
        return 1;
    });
}

void PdfEditLibrary::PlaceImage(PdfEditDocument& document, const PdfMatrix& matrix) {
    const auto entry = images.find(selectedImage);
    if (entry == images.end()) {
        throw Refused("no image is selected");
    }
    // An image object belongs to the QPDF it was made in and cannot be named by another document's
    // page. The check also protects the `at` below, since only the owning document has this id in
    // its map.
    if (entry->second.documentId != selectedId) {
        throw Refused("the image was added to another document");
    }
    // PDF paints an image into the unit square, so the matrix alone gives it size, place and turn;
    // q and Q keep that matrix from reaching anything else.
    PlaceDrawing(document, document.selectedPage, "q " + MatrixOperator(matrix) + " /Im1 Do Q\n",
                 {{"/XObject", "/Im1", document.images.at(selectedImage)}},
                 StateOf(transparency, underlay));
}

} // namespace Vantrel::Platform::PdfEdit
