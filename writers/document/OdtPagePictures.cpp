/*
 * Puts the pictures of one page into the ODT package and places a frame for each. A decision about
 * the page comes first: on an ordinary page each selected graphic item is encoded from its own
 * image, while on a picture page the items become regions to cut from the drawn page. Regions of
 * drawings are cut in both cases. Both routes end in C_OdtPictureWriter::Place, which numbers,
 * stores and frames a picture, and whatever it refuses is added to the returned count.
 */
#include "writers/document/OdtPagePictures.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "platform/zip/OdfPackageWriter.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/PagePictureMode.h"
#include "writers/document/PagePictures.h"
#include "writers/document/PlacedImage.h"

#include <algorithm>
#include <optional>
#include <string>

namespace Vantrel::QST {

namespace {

// Stores pictures of one page in the package and places their frames.
class C_OdtPictureWriter {
  public:
    C_OdtPictureWriter(C_OdtDocument& odt,
                       Platform::Zip::OdfPackageWriter& package,
                       std::int32_t pageNumber)
        : odt(odt), package(package), pageNumber(pageNumber) {}

    // False when the picture has no bytes or the package refused it.
    bool Place(const S_RtfPicture& picture, double left, double top, double right, double bottom) {
        // The comparisons are written negated so that a NaN edge is refused along with an empty or
        // reversed box. Nothing has been numbered yet, so such a picture uses up no number.
        if (picture.bytes.empty() || !(right > left) || !(bottom > top)) {
            return false;
        }
        const bool png = picture.format == S_RtfPicture::Format::Png;
        // The number rises before the package accepts the file, so a refusal leaves a gap: if 1_2
        // is refused, the next picture is 1_3.
        const std::string name = "Pictures/" + std::to_string(pageNumber) + "_" +
                                 std::to_string(++count) + (png ? ".png" : ".jpg");
        // The file is stored before its frame is written; the other order could leave a frame
        // pointing at an entry the package doesn't hold.
        if (!package.AddFile(name, picture.bytes, png ? "image/png" : "image/jpeg")) {
            return false;
        }
        odt.AddOdtPictureFrame(name, {left, top, right - left, bottom - top});
        return true;
    }

  private:
    C_OdtDocument& odt;
    Platform::Zip::OdfPackageWriter& package;
    std::int32_t pageNumber;
    std::int32_t count = 0;
};

} // namespace

std::int32_t WriteOdtPagePictures(C_OdtDocument& odt,
                                  Platform::Zip::OdfPackageWriter& package,
                                  IConversionSource& source,
                                  const S_FixedPosSize_PageContent& content,
                                  C_Minimal_4_Conversion_PageTreeNode_or_Page& pageObject,
                                  const S_OdtPicturePage& page,
                                  const ConversionOptions& options,
                                  const S_PDF_Limits& limits) {
    // Glyphs the renderer could only draw as graphics are kept as a picture.
    const S_PagePictureDecision decision =
        DecidePagePictureMode(options, GraphicsCountsOf(pageObject), page.ocrPage, true);
    C_OdtPictureWriter writer(odt, package, page.pageNumber);
    std::int32_t missing = 0;
    // Limits the walk along the next pointers, so a list that loops back on itself still ends.
    const std::size_t budget = content.ItemCount() + 1;
    if (!decision.pictureMode) {
        std::size_t steps = budget;
        for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr && steps > 0;
             item = item->next, --steps) {
            if (item->isGraphic == 0 || item->selected == 0) {
                continue;
            }
            const std::optional<S_RtfPicture> picture =
                EncodePlacedImage(&pageObject, *item, options.bDownsampleImages, limits);
            // Sorting each pair of edges handles mirrored items, and clamping keeps the frame on
            // the page. On a page 612 points wide, edges 650 and -5 become left 0 and right 612.
            const double left = std::max(0.0, double{std::min(item->left, item->right)});
            const double top = std::max(0.0, double{std::min(item->top, item->baseline)});
            const double right = std::min(page.widthPt, double{std::max(item->left, item->right)});
            const double bottom =
                std::min(page.heightPt, double{std::max(item->top, item->baseline)});
            // An image that can't be encoded and one that Place refuses count alike, and the loop
            // goes on to the next item.
            if (!picture || !writer.Place(*picture, left, top, right, bottom)) {
                ++missing;
            }
        }
    }
    // The pictures' regions (on a picture page) and the drawings' are cut out of the page.
    const std::vector<S_PictureRegion> regions = PictureRegionsOf(
        decision.pictureMode ? content.items : nullptr, decision.pictureMode ? budget : 0,
        page.widthPt, page.heightPt, DrawingBoxesOf(pageObject));
    for (const S_PagePicture& cut :
         CutPagePictures(source, page.pageNumber, regions, page.widthPt, page.heightPt,
                         options.iResolution, S_RtfPicture::Format::Png, true)) {
        if (!writer.Place(cut.picture, cut.region.left, cut.region.top, cut.region.right,
                          cut.region.bottom)) {
            ++missing;
        }
    }
    return missing;
}

} // namespace Vantrel::QST
