/*
 * Decides whether a page goes through OCR. The tests run in order of precedence and the first that
 * applies settles it; the page's own kind is looked at last.
 */
#include "convert/layout/ShouldRunOcr.h"

#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

namespace {

constexpr std::int32_t kOcrImagePagesOnly = 1;
constexpr std::int32_t kOcrAlways = 2;
constexpr std::int32_t kOcrNever = 3;
// A page without text items and without vector drawing.
constexpr std::uint8_t kPictureOnlyPage = 2;

} // namespace

bool ShouldRunOcr(const C_Minimal_4_Conversion_Document& document,
                  const S_FixedPosSize_PageContent& pageContent) {
    // Stands before the mode test, so even kOcrAlways gives false in an unattended conversion.
    if (g_bUnattendedConversion != 0) {
        return false;
    }
    const ConversionOptions& options = document.options;
    if (options.OCR_mode == kOcrAlways) {
        return true;
    }
    if (options.OCR_mode == kOcrNever || document.imageDocument == 0) {
        return false;
    }
    // Only mode 1 stops here; an unknown mode such as 0 goes on to the page test.
    if (options.bConvertImagePages && options.OCR_mode == kOcrImagePagesOnly) {
        return false;
    }
    return pageContent.pageKind == kPictureOnlyPage;
}

// Mirrors the one path in ShouldRunOcr that returns true without reading pageKind, so the two must
// change together.
bool OcrMayReadTextPages(const C_Minimal_4_Conversion_Document& document) {
    return g_bUnattendedConversion == 0 && document.options.OCR_mode == kOcrAlways;
}

} // namespace Vantrel::QST
