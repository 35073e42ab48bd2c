/*
 * Renders the requested pages one after another to bitmaps and saves them either as one picture
 * file per page or as frames of a single GIF or TIFF, and can then write an HTML page that links
 * to them. One run object carries the state: PageBitmap turns a page into pixels or records why it
 * was skipped, and WritePage hands the pixels to the sequence writer or to a file of their own. A
 * skipped page lets the loop go on, while a cancelled question or a failed write sets
 * result.stopped, which ends the loop and leaves out the gallery. A sequence needs Finish after
 * its last page.
 */
#include "writers/sheet/ExportPagesAsImages.h"

#include "common/MessageCatalogue.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/DeviceContext.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/PageExtent.h"
#include "convert/model/RequestedPageList.h"
#include "platform/files/ReplaceFileContents.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageSequenceWriter.h"
#include "platform/text/Utf.h"
#include "writers/sheet/HtmlText.h"
#include "writers/sheet/PagePixels.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace Vantrel::QST {

namespace {

namespace Image = Platform::Image;

// Put once before the first skipped-page warning, whatever the reason for the skip.
constexpr std::uint32_t kNoMemoryMessage = 49;
constexpr std::uint32_t kFileExistsMessage = 50;
// Luminance from which a pixel is white in a black-and-white JPEG.
constexpr std::uint32_t kMonoThreshold = 128;

std::string Message(std::uint32_t number) {
    return Platform::Utf16ToUtf8(Common::GetMessageText(number));
}

// Fills the first %s of the catalogue text with the path; a text without one is returned as it is,
// so the question's wording may change freely.
std::string FileExistsText(const std::filesystem::path& file) {
    std::string text = Message(kFileExistsMessage);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, file.string());
    }
    return text;
}

Image::ImageFileFormat FormatOf(ImageOutputType type) {
    switch (type) {
    case ImageOutputType::Bmp:
        return Image::ImageFileFormat::Bmp;
    case ImageOutputType::Jpeg:
        return Image::ImageFileFormat::Jpeg;
    case ImageOutputType::Png:
        return Image::ImageFileFormat::Png;
    case ImageOutputType::Gif:
        return Image::ImageFileFormat::Gif;
    case ImageOutputType::Tiff:
        return Image::ImageFileFormat::Tiff;
    }
    // Reached by a value that no case above names; it is then saved as PNG.
    return Image::ImageFileFormat::Png;
}

// Black and white as a JPEG holds it: every pixel black or white, kept as 8-bit grey.
void Threshold(Platform::Gfx::Bitmap& bitmap) {
    for (Platform::Gfx::Argb& p : bitmap.Pixels()) {
        // The weights add up to 1000, so white gives 255. Pure red gives 299 * 255 / 1000 = 76 and
        // turns black, while pure green gives 149 and turns white.
        const std::uint32_t luminance =
            (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000;
        p = luminance >= kMonoThreshold ? 0xFFFFFFFFU : 0xFF000000U;
    }
}

// Turns the export's settings into the encoder's, forcing quality and delay into range. The
// resolution is a parameter because it can differ from page to page when the scale comes from a
// side in pixels.
Image::ImageSaveOptions SaveOptions(const S_ImageExportSettings& settings, double dpi) {
    Image::ImageSaveOptions options;
    options.format = FormatOf(settings.type);
    options.jpegQuality = std::clamp(settings.jpegQuality, 1, 100);
    options.dpi = dpi;
    if (settings.blackAndWhite) {
        // JPEG has no 1-bit form, so it is saved as grey, and WritePage thresholds the pixels
        // beforehand.
        options.mode = settings.type == ImageOutputType::Jpeg ? Image::ImageColourMode::Grey
                                                              : Image::ImageColourMode::Mono;
    }
    if (settings.multipage) {
        // GIF keeps a frame's delay in 16 bits of hundredths of a second: 655 seconds become
        // 65500, which fits, while 656 would become 65600 and pass the limit of 65535.
        options.gifDelayCentiseconds = std::clamp(settings.gifSecondsPerPage, 0, 655) * 100;
    }
    return options;
}

// The state of one export. It keeps references to the source and the request, so both must outlive
// it, and Run moves the result out, so an object serves for one run.
class C_ImageExport {
  public:
    C_ImageExport(IConversionSource& source, const S_ImageExportRequest& request)
        : source(source), request(request), settings(request.settings),
          extension(ImageOutputExtension(settings.type)) {}

    S_ImageExportResult Run();

  private:
    [[nodiscard]] std::optional<double> PageDpi(const S_PageExtent& extent) const;
    [[nodiscard]] std::optional<Platform::Gfx::Bitmap> PageBitmap(std::int32_t pageNumber,
                                                                  double& dpi);
    // Whether the file may be written; false with `stopped` set when the export must end.
    [[nodiscard]] bool MayWrite(const std::filesystem::path& file);
    void SkipPage(std::int32_t pageNumber, const std::string& why);
    // A file that cannot be written (a full disk) ends the export as failed: pages missing
    // from it are never reported as done.
    void FailWrite(const std::string& why);
    void WritePage(std::int32_t pageNumber, Platform::Gfx::Bitmap& bitmap, double dpi);
    void WriteGallery();

    IConversionSource& source;
    const S_ImageExportRequest& request;
    // Must stay declared before extension, whose initialiser reads settings.type through this
    // member.
    const S_ImageExportSettings& settings;
    std::string_view extension;
    S_ImageExportResult result;
    // Set by the first skipped page, so that the general memory text appears once however many
    // pages are skipped.
    bool memoryMessageGiven = false;
    // Non-null only while all pages go into one GIF or TIFF; WritePage chooses its path by it.
    std::unique_ptr<Image::ImageSequenceWriter> sequence;
    std::filesystem::path sequencePath;
    std::vector<std::pair<std::int32_t, std::string>> galleryLinks; // page, file name
};

// Gives the resolution that brings the page to the wanted size, at 72 dpi for one pixel per point.
// A page 400 points wide with widthPx 800 has a scale of 2 and so 144 dpi; the other side follows
// in proportion.
std::optional<double> C_ImageExport::PageDpi(const S_PageExtent& extent) const {
    double scale = settings.percent / 100.0;
    if (!settings.scaleByPercent) {
        const double side = settings.sizeByWidth ? extent.widthPt : extent.heightPt;
        const double pixels = settings.sizeByWidth ? settings.widthPx : settings.heightPx;
        // A side of zero or less gives scale 0, which the check below turns into no resolution
        // instead of a division by zero.
        scale = side > 0 ? pixels / side : 0.0;
    }
    if (!std::isfinite(scale) || scale <= 0) {
        return std::nullopt;
    }
    return 72.0 * scale;
}

void C_ImageExport::SkipPage(std::int32_t pageNumber, const std::string& why) {
    if (!memoryMessageGiven) {
        memoryMessageGiven = true;
        result.warnings.push_back(Message(kNoMemoryMessage));
    }
    result.warnings.push_back("page " + std::to_string(pageNumber) + " skipped: " + why);
}

// Sets the pair that Run and the caller look at. Files already in result.written stay listed, as
// they were saved before the failure.
void C_ImageExport::FailWrite(const std::string& why) {
    result.stopped = true;
    result.message = why;
}

// Sets dpi only once the page has a usable scale. Every empty return goes through SkipPage first,
// so a page that yields no bitmap leaves a warning.
std::optional<Platform::Gfx::Bitmap> C_ImageExport::PageBitmap(std::int32_t pageNumber,
                                                               double& dpi) {
    const S_PageExtent extent = PageExtentOf(source.Document().GetPage(pageNumber, 0));
    const std::optional<double> pageDpi = PageDpi(extent);
    if (!pageDpi) {
        SkipPage(pageNumber, "the page has no size at this scale");
        return std::nullopt;
    }
    dpi = *pageDpi;
    // The drawing's own rounding: a side is the page's points times dpi / 72, rounded up.
    const double widthPx = std::ceil(extent.widthPt * dpi / 72.0 - 1e-6);
    // The small amount taken off keeps floating-point noise from adding a pixel: 800.0000000001
    // stays 800, while 833.33 still becomes 834.
    const double heightPx = std::ceil(extent.heightPt * dpi / 72.0 - 1e-6);
    // Checked before rendering, so that no bitmap of this size is ever asked for.
    if (widthPx > kMaxSidePx || heightPx > kMaxSidePx) {
        SkipPage(pageNumber, "its picture would be wider or higher than 20000 pixels");
        return std::nullopt;
    }
    // Only a std::runtime_error from drawing or copying the pixels costs just this page. Other
    // exceptions, and those from reading the page's extent above, leave the export.
    try {
        const std::unique_ptr<DeviceContext> pixels = source.RenderPage(pageNumber, dpi);
        Platform::Gfx::Bitmap bitmap = OpaquePageBitmap(*pixels);
        // A bitmap without width means that none could be made, so it is skipped here before it
        // can reach an encoder.
        if (bitmap.GetWidth() == 0) {
            SkipPage(pageNumber, "its bitmap cannot be made");
            return std::nullopt;
        }
        return bitmap;
    } catch (const std::runtime_error& e) {
        SkipPage(pageNumber, e.what());
        return std::nullopt;
    }
}

bool C_ImageExport::MayWrite(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return true;
    }
    // With nobody to ask, an existing file counts as Cancel and is never replaced silently.
    const ReplaceAnswer answer =
        request.askReplace ? request.askReplace(file) : ReplaceAnswer::Cancel;
    if (answer == ReplaceAnswer::Yes) {
        return true;
    }
    // Only Cancel ends the export. No falls through with stopped unset, so the caller passes over
    // this one file and goes on.
    if (answer == ReplaceAnswer::Cancel) {
        result.stopped = true;
        result.message = FileExistsText(file);
    }
    return false;
}

// Changes the bitmap in place when it thresholds, so the caller must not need the original pixels
// afterwards.
void C_ImageExport::WritePage(std::int32_t pageNumber, Platform::Gfx::Bitmap& bitmap, double dpi) {
    if (settings.blackAndWhite && settings.type == ImageOutputType::Jpeg) {
        Threshold(bitmap);
    }
    // Frames skip the question about existing files, which Run asked once for the whole sequence,
    // and they are not listed in result.written until Finish has succeeded.
    if (sequence) {
        const Image::ImageResult added = sequence->Add(bitmap);
        if (!added) {
            FailWrite("page " + std::to_string(pageNumber) + " not added: " + added.message);
        }
        return;
    }
    const std::filesystem::path file =
        MakePageImagePath(settings.folder, request.title, pageNumber, extension);
    if (!MayWrite(file)) {
        return;
    }
    const Image::ImageResult saved = Image::SaveImage(bitmap, file, SaveOptions(settings, dpi));
    if (!saved) {
        FailWrite("page " + std::to_string(pageNumber) + " not saved: " + saved.message);
        return;
    }
    // Recorded only after a successful save, so the gallery does not link to a page that was
    // refused, skipped or failed.
    result.written.push_back(file);
    galleryLinks.emplace_back(pageNumber, MakePageImageName(request.title, pageNumber, extension));
}

// Runs last, because its links come from galleryLinks. It lies in the same folder as the pictures,
// so bare file names are enough as links.
void C_ImageExport::WriteGallery() {
    const std::filesystem::path file = settings.folder / (request.title + ".htm");
    if (!MayWrite(file)) {
        return;
    }
    // The title is escaped as HTML text here, whereas the links below need percent-encoding, so
    // the two forms cannot be exchanged.
    const std::string title = EscapeHtml(Platform::Utf8ToUtf16Replacing(request.title));
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n<title>" +
                       title +
                       "</title>\n</head>\n<body style=\"background:#FFFFFF;color:#000000;"
                       "margin:0 0 0 5px\">\n<table style=\"width:100%;height:100%;border:0\" "
                       "cellspacing=\"0\" cellpadding=\"0\"><tr><td style=\"width:5%;height:"
                       "100%;white-space:nowrap;vertical-align:top\">\n";
    for (const auto& [page, name] : galleryLinks) {
        // The link's target is the name of the frame written below, so a click shows the picture
        // there; the two names must stay the same.
        const std::string href = EncodeRelativePath(name);
        html +=
            "<a href=\"" + href + "\" target=\"pic\">Page " + std::to_string(page) + "</a><br>\n";
    }
    // The frame opens with the first picture written, or with an empty source when there is none.
    const std::string first =
        galleryLinks.empty() ? "" : EncodeRelativePath(galleryLinks[0].second);
    html += "</td><td style=\"width:95%;height:100%\">\n<iframe name=\"pic\" style=\"width:100%;"
            "height:100%\" src=\"" +
            first + "\"></iframe></td></tr></table>\n</body>\n</html>\n";
    if (const std::error_code error = Platform::Files::ReplaceFileContents(file, html)) {
        FailWrite("the gallery " + file.string() + " cannot be written: " + error.message());
        return;
    }
    result.written.push_back(file);
}

// Order matters here: the sequence file is agreed on and opened first, the pages follow, then
// Finish, and the gallery last, once it is known which files exist.
S_ImageExportResult C_ImageExport::Run() {
    const std::vector<std::int32_t> pages = RequestedPageList(request.pages, source.PageCount());
    if (request.progress != nullptr) {
        request.progress->SetRange(0, static_cast<std::int32_t>(pages.size()));
        request.progress->Show();
    }
    const bool sequenceKind =
        settings.type == ImageOutputType::Gif || settings.type == ImageOutputType::Tiff;
    // Other formats ignore multipage and write one file per page.
    if (settings.multipage && sequenceKind) {
        // One past the document's last page, not the last requested one, so the name cannot clash
        // with a single page's file: a document of 3 pages gives "<title>_4.gif" even when only
        // pages 1 and 3 are exported.
        sequencePath =
            MakePageImagePath(settings.folder, request.title, source.PageCount() + 1, extension);
        // Asked before any page is rendered. A No here returns with nothing written and stopped
        // unset, and no gallery is made either.
        if (!MayWrite(sequencePath)) {
            return std::move(result);
        }
        // The frames' resolution is the first page's; pages of one document rarely differ.
        const S_PageExtent extent = PageExtentOf(source.Document().GetPage(1, 0));
        // Falls back to 72 dpi when page 1 has no usable size; the other pages may still be added.
        sequence = std::make_unique<Image::ImageSequenceWriter>(
            sequencePath, SaveOptions(settings, PageDpi(extent).value_or(72.0)));
    }
    // Tests stopped before each page, so nothing more is rendered after a Cancel or a failed
    // write.
    for (std::size_t i = 0; i < pages.size() && !result.stopped; ++i) {
        if (request.progress != nullptr) {
            request.progress->SetPosition(static_cast<std::int32_t>(i) + 1);
        }
        double dpi = 72.0;
        std::optional<Platform::Gfx::Bitmap> bitmap = PageBitmap(pages[i], dpi);
        if (bitmap) {
            WritePage(pages[i], *bitmap, dpi);
        }
    }
    // Leaves before Finish, so an unfinished sequence is not reported as written.
    if (result.stopped) {
        return std::move(result);
    }
    if (sequence) {
        const Image::ImageResult finished = sequence->Finish();
        if (finished) {
            result.written.push_back(sequencePath);
            // The single link carries 0 as its number, since no one page stands behind it.
            galleryLinks.emplace_back(
                0, MakePageImageName(request.title, source.PageCount() + 1, extension));
        } else {
            FailWrite(finished.message);
            return std::move(result);
        }
    }
    if (settings.gallery) {
        WriteGallery();
    }
    // The result is a member, so a plain return would copy its lists.
    return std::move(result);
}

} // namespace

std::filesystem::path MakePageImagePath(const std::filesystem::path& folder,
                                        std::string_view title,
                                        std::int32_t pageNumber,
                                        std::string_view extension) {
    return folder / MakePageImageName(title, pageNumber, extension);
}

// The number is not padded and the dot is added here, so the extension comes without one:
// "report", 3 and "png" give "report_3.png".
std::string
MakePageImageName(std::string_view title, std::int32_t pageNumber, std::string_view extension) {
    return std::string(title) + "_" + std::to_string(pageNumber) + "." + std::string(extension);
}

S_ImageExportResult ExportPagesAsImages(IConversionSource& source,
                                        const S_ImageExportRequest& request) {
    C_ImageExport exportRun(source, request);
    return exportRun.Run();
}

} // namespace Vantrel::QST
