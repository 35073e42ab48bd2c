/*
 * Draws a list of watermarks on the selected document of a PDF library connection and saves the
 * document after each one. For each entry the page ranges are parsed, the layer is set, one of
 * three functions draws text, an image or a captured PDF page, and the file is written. The
 * connection is the shared state: selected document and page, font, image, transparency and layer
 * all live in it, so the order of calls matters. Failures are thrown from any depth and RunStep
 * turns them into the returned record.
 */
#include "creator/postprocess/QPAddUserWatermark.h"

#include "creator/postprocess/CWatermarkPageRanges.h"
#include "creator/postprocess/QPAddImageFromFile.h"
#include "creator/postprocess/WatermarkPlacement.h"
#include "creator/postprocess/WatermarkText.h"
#include "platform/text/Utf.h"

#include <ctime>

namespace Vantrel::KRD {

namespace {

constexpr std::uint8_t kMethod = 0x7A;
constexpr std::string_view kPrefix = "CZAROdadazo::QPAddUserWatermark: ";

[[noreturn]] void Fail(TErrorCode code, std::uint8_t site, std::string_view text) {
    throw StepFailure({code, StepLocation(kMethod, site), 0}, std::string(kPrefix).append(text));
}

// A library call's result: 0 fails the step with code 4003 and the call's name, and what the
// library said.
void Check(CQuickPDF& q, int result, std::uint8_t site, std::string_view function) {
    if (result == 0) {
        std::string text = std::string("CQuickPDF::").append(function).append("() failed");
        if (!q.LastError().empty()) {
            text += ": " + q.LastError();
        }
        Fail(TRN::kCannotAddWatermark, site, text);
    }
}

// Passes on the record of an inner step unchanged, so its code and location id still point at the
// inner method; the text only adds a line for this one. An abort inside the inner step arrives as
// code 4 and travels on as a StepFailure.
void Require(const CError& error) {
    if (error.code != TRN::kNoError) {
        throw StepFailure(error, std::string(kPrefix) + "a watermark step failed");
    }
}

// Transparency and layer for one watermark, set back when it ends.
class DrawingSettings {
  public:
    DrawingSettings(CQuickPDF& q, const S_WatermarkOptions& options) : q(q) {
        // Only the layer is set here. The drawing functions set the transparency themselves, just
        // before they draw.
        q.SetUnderlay(options.background == 1 ? 1 : 0);
    }
    // Both settings belong to the connection and would carry over into the next watermark if they
    // were not reset.
    ~DrawingSettings() {
        q.SetTransparency(0);
        q.SetUnderlay(0);
    }
    // A copy would reset the connection a second time, possibly while the original is still in
    // use.
    DrawingSettings(const DrawingSettings&) = delete;
    DrawingSettings& operator=(const DrawingSettings&) = delete;

  private:
    CQuickPDF& q;
};

// Runs `draw` for each page of 1..count that the ranges select, the abort checked first.
template <typename Draw>
void ForEachSelectedPage(const CWatermarkPageRanges& ranges,
                         int count,
                         const PostProcessContext& context,
                         Draw&& draw) {
    for (int page = 1; page <= count; ++page) {
        // The page count goes along because a range text can refer to the end of the document, as
        // "1-last odd" does.
        if (ranges.PageIsInRanges(static_cast<unsigned>(page), static_cast<unsigned>(count))) {
            CheckAbort(context);
            draw(page);
        }
    }
}

// Builds the text for one page: subtype 0 is a page number stamp, subtype 1 the user's own text
// with its macros expanded on request. It is called for each page because both can depend on the
// page number.
std::u16string WatermarkTextFor(const S_WatermarkOptions& options,
                                const S_WatermarkList& list,
                                int page,
                                int pageCount,
                                const std::tm& now) {
    if (options.textSubtype == 0) {
        return PageStampText(options.pageNumberFormat, page, pageCount);
    }
    if (options.textSubtype != 1) {
        Fail(TRN::kInternalInconsistency, 0x1A, "unknown text watermark subtype");
    }
    // A copy is expanded, so the next page starts again from the text with its macros intact.
    std::u16string text = options.text;
    if (options.macros == 1) {
        const CError expanded =
            ExpandMacros({options.macros, list.title, list.author}, pageCount, page, now, text);
        if (expanded.code != TRN::kNoError) {
            throw StepFailure(expanded, "CZAROdadazo::ExpandMacros: wrong parameter");
        }
    }
    return text;
}

void TextWatermark(CQuickPDF& q,
                   const S_WatermarkOptions& options,
                   const CWatermarkPageRanges& ranges,
                   const S_WatermarkList& list,
                   const std::tm& now,
                   const PostProcessContext& context) {
    const int count = q.PageCount();
    // The font is added on the first selected page and reused after that, so an entry whose ranges
    // select no page adds no font.
    bool fontReady = false;
    ForEachSelectedPage(ranges, count, context, [&](int page) {
        if (!fontReady) {
            const int font = q.AddStandardFont(options.font);
            Check(q, font, 0x0A, "AddStandardFont");
            Check(q, q.SelectFont(font), 0x0B, "SelectFont");
            fontReady = true;
        }
        CheckAbort(context);
        Check(q, q.SelectPage(page), 0x0D, "SelectPage");
        const std::u16string text = WatermarkTextFor(options, list, page, count, now);
        q.SetTextMode(options.textOption);
        Check(q, q.SetTextSize(options.size), 0x0F, "SetTextSize");
        // The colour is unpacked from the low byte up and each component scaled from 0..255 to
        // 0..1: 0x0080FF gives 1.0, about 0.50 and 0.
        const auto colour = static_cast<std::uint32_t>(options.color);
        q.SetTextColor((colour & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0,
                       (colour >> 16 & 0xFF) / 255.0);
        // Text metrics depend on the font and size, so those are set first. The unit is set before
        // any measuring so that text and page sizes can be compared.
        q.SetMeasurementUnit(1);
        const double descent = q.GetTextDescent();
        CheckAbort(context);
        const double height = q.GetTextHeight();
        const double width = q.GetTextWidth(text);
        const S_TextPlace place =
            PlaceRotatedText(q.PageWidth(), q.PageHeight(), width, descent, height, options);
        const S_TextPlace corner = TextBoxCorner(place, descent, options);
        // The option holds opacity but the library takes transparency: opacity 30 becomes 70, and
        // 100 becomes 0.
        Check(q, q.SetTransparency(100 - options.opacity), 0x0E, "SetTransparency");
        CheckAbort(context);
        // Characters the font cannot draw make this call fail, which is before the entry is saved.
        Check(q, q.DrawRotatedText(corner.x, corner.y, options.angle, text), 0x10,
              "DrawRotatedText");
    });
}

void ImageWatermark(CQuickPDF& q,
                    const S_WatermarkOptions& options,
                    const CWatermarkPageRanges& ranges,
                    const PostProcessContext& context) {
    const int count = q.PageCount();
    bool imageReady = false;
    // The size is read once after loading and kept outside the lambda for the pages that follow.
    double imageWidth = 0;
    double imageHeight = 0;
    ForEachSelectedPage(ranges, count, context, [&](int page) {
        if (!imageReady) {
            // Leaves the image selected in the connection, which is why the drawing call below
            // names no image.
            Require(QPAddImageFromFile(
                q, std::filesystem::path(Platform::Utf16ToUtf8(options.filePath)), context));
            imageWidth = q.ImageWidth();
            imageHeight = q.ImageHeight();
            imageReady = true;
        }
        CheckAbort(context);
        Check(q, q.SelectPage(page), 0x1B, "SelectPage");
        q.SetMeasurementUnit(1);
        const S_FilePlace place =
            PlaceImageWatermark(q.PageWidth(), q.PageHeight(), imageWidth, imageHeight, options);
        Check(q, q.SetTransparency(100 - options.opacity), 0x1C, "SetTransparency");
        CheckAbort(context);
        Check(q, q.DrawRotatedImage(place.x, place.y, place.width, place.height, place.angle), 0x1D,
              "DrawRotatedImage");
    });
}

// Loads the other PDF as a second document, cuts it down to the wanted page, merges that page onto
// the end of the target and captures it for drawing on the selected pages. Loading changes the
// selected document, so the target's id is noted first.
void PdfWatermark(CQuickPDF& q,
                  const S_WatermarkOptions& options,
                  const CWatermarkPageRanges& ranges,
                  const PostProcessContext& context) {
    CheckAbort(context);
    const int target = q.SelectedDocument();
    if (q.LoadFromFile(std::filesystem::path(Platform::Utf16ToUtf8(options.filePath))) == 0) {
        Fail(TRN::kCannotOpenFile, 0x1E, "QuickPDF::LoadFromFile() failed: " + q.LastError());
    }
    CheckAbort(context);
    const int loaded = q.SelectedDocument();
    const int pages = q.PageCount();
    const int wanted = options.filePage;
    // Checked before any page is deleted. The loaded document is removed and the target selected
    // again before the step fails.
    if (wanted < 1 || wanted > pages) {
        q.RemoveDocument(loaded);
        q.SelectDocument(target);
        Fail(TRN::kCannotAddWatermark, 0x3B,
             "PDF watermark's file has less pages then the page number specified");
    }
    // Pages before the wanted one go first, which makes it page 1, and those after it then start
    // at 2. For page 3 of 5, DeletePages(1, 2) leaves 3, 4 and 5, and DeletePages(2, 2) leaves
    // page 3 alone. The conditions avoid asking for zero pages.
    if (wanted > 1 && q.DeletePages(1, wanted - 1) == 0) {
        Fail(TRN::kCannotAddWatermark, 0x1F, "QuickPDF::DeletePages() failed");
    }
    if (wanted < pages && q.DeletePages(2, pages - wanted) == 0) {
        Fail(TRN::kCannotAddWatermark, 0x3C, "QuickPDF::DeletePages() failed");
    }
    if (q.SelectPage(1) == 0) {
        Fail(TRN::kCannotAddWatermark, 0x20, "QuickPDF::SelectPage() failed");
    }
    CheckAbort(context);
    q.SetMeasurementUnit(1);
    // The size has to be read while the loaded document is selected; after the switch below,
    // PageWidth refers to the target.
    const double sourceWidth = q.PageWidth();
    const double sourceHeight = q.PageHeight();
    if (q.SelectDocument(target) == 0) {
        Fail(TRN::kCannotAddWatermark, 0x21, "QuickPDF::SelectDocument() failed");
    }
    CheckAbort(context);
    // The result is held back so that the loaded document is removed and the target selected
    // whether or not the merge worked.
    const bool merged = q.MergeDocument(loaded) != 0;
    q.RemoveDocument(loaded);
    q.SelectDocument(target);
    if (!merged) {
        Fail(TRN::kCannotAddWatermark, 0x22, "QuickPDF::MergeDocument() failed");
    }
    CheckAbort(context);
    // The merged page is the last one, so the new page count is also its number.
    const int withSource = q.PageCount();
    const int capture = q.CapturePage(withSource);
    if (capture == 0) {
        Fail(TRN::kCannotAddWatermark, 0x23, "QuickPDF::CapturePage() failed");
    }
    // Capturing takes the merged page out of the document again. With two original pages
    // withSource is 3 and the loop covers 1 and 2, so "last" still means the original last page.
    const int count = withSource - 1;
    ForEachSelectedPage(ranges, count, context, [&](int page) {
        Check(q, q.SelectPage(page), 0x24, "SelectPage");
        q.SetMeasurementUnit(1);
        const S_FilePlace place =
            PlacePdfWatermark(q.PageWidth(), q.PageHeight(), sourceWidth, sourceHeight, options);
        Check(q, q.SetTransparency(100 - options.opacity), 0x25, "SetTransparency");
        CheckAbort(context);
        Check(q, q.DrawCapturedPage(capture, place.x, place.y, place.width, place.height), 0x26,
              "DrawCapturedPage");
    });
}

} // namespace

CError QPAddUserWatermark(CQuickPDF& q,
                          const std::filesystem::path& path,
                          const S_WatermarkList& list,
                          const PostProcessContext& context) {
    return RunStep(context, "QPAddUserWatermark", kMethod, [&] {
        CheckAbort(context);
        // The time is taken once for the whole list, so its macros expand from the same moment on
        // every page and in every watermark.
        const std::time_t clock = std::time(nullptr);
        std::tm now{};
        localtime_r(&clock, &now);
        for (std::size_t i = 0; i < list.watermarks.size(); ++i) {
            CheckAbort(context);
            const S_WatermarkOptions& options = list.watermarks[i];
            CWatermarkPageRanges ranges;
            // Ranges are parsed as the list advances, so a bad text in the second entry fails
            // after the first has been drawn and saved. The message counts entries from 0.
            if (!ranges.Parse(options.pages)) {
                Fail(TRN::kInternalInconsistency, 0x3D,
                     "cannot parse \"Pages\" field in the watermark entry # " + std::to_string(i));
            }
            {
                // The enclosing block ends this object before the save, so transparency and layer
                // are already reset when the file is written.
                const DrawingSettings settings(q, options);
                if (options.type == 0) {
                    TextWatermark(q, options, ranges, list, now, context);
                } else if (options.type == 1 && options.fileSubtype == 0) {
                    ImageWatermark(q, options, ranges, context);
                } else if (options.type == 1 && options.fileSubtype == 1) {
                    PdfWatermark(q, options, ranges, context);
                } else if (options.type == 1) {
                    Fail(TRN::kInternalInconsistency, 0x27, "unknown file watermark subtype");
                } else {
                    Fail(TRN::kInternalInconsistency, 0x28, "unknown watermark type");
                }
            }
            // An empty list never gets here, so it succeeds without writing a file.
            if (q.SaveToFile(path) == 0) {
                Fail(TRN::kCannotSaveFile, 0x11, "CQuickPDF::SaveToFile() failed");
            }
        }
    });
}

} // namespace Vantrel::KRD
