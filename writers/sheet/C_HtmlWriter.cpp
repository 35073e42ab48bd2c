/*
 * Converts the requested pages to one HTML file with a folder of pictures beside it. Each page
 * becomes a box of fixed size, in which the page picture, vector shapes, separate pictures and
 * text blocks are placed by absolute position, one point counting as one pixel. The body is
 * collected in memory first, because the head depends on the fonts and scripts the pages turn out
 * to use. Pictures go to a staging folder, and the HTML file is written inside that folder's
 * Commit. A failed write ends the run before the commit, while an unreadable picture costs only a
 * warning.
 */
#include "writers/sheet/C_HtmlWriter.h"

#include "common/MessageCatalogue.h"
#include "common/ProgramFolder.h"
#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/layout/ShouldRunOcr.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/DetectHyperlink.h"
#include "convert/model/DeviceContext.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/ItemScriptPosition.h"
#include "convert/model/OcrHook.h"
#include "convert/model/PageGeometry.h"
#include "convert/model/RequestedPageList.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/SelectWholePage.h"
#include "convert/model/TurnedTextItems.h"
#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/render/images/EncodeItemPicture.h"
#include "platform/files/ReplaceFileContents.h"
#include "platform/image/ImageEncoder.h"
#include "platform/text/Utf.h"
#include "writers/sheet/HtmlFilesFolder.h"
#include "writers/sheet/HtmlFontClasses.h"
#include "writers/sheet/HtmlText.h"
#include "writers/sheet/PagePixels.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace Vantrel::QST {

namespace {

// Progress is reported at page starts and at the end, so it moves four steps at a time.
constexpr std::int32_t kStepsPerPage = 4;
constexpr std::int32_t kPageGap = 10;
constexpr std::uint32_t kCannotSaveMessage = 10;
constexpr std::uint32_t kLibraryMissingMessage = 48;
constexpr std::string_view kLibraryName = "qv_jsgraphics.js";
constexpr int kPictureQuality = 100;

std::string Int(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), ec == std::errc() ? end : buffer.data());
}

// Positions with two decimals; a value that is not finite is 0 and the page's own range
// bounds the rest.
std::string Px(double value) {
    std::array<char, 48> buffer{};
    if (!std::isfinite(value)) {
        value = 0;
    }
    // The clamp bounds the length of the text: -10000000.00 takes 12 characters, well within the
    // buffer. The conversion always writes a point as the decimal sign, as CSS needs, whatever the
    // locale.
    value = std::clamp(value, -1.0e7, 1.0e7);
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, 2);
    return std::string(buffer.data(), ec == std::errc() ? end : buffer.data());
}

std::string PictureName(std::int32_t number, std::string_view extension = ".jpg") {
    // Numbers are padded to three digits and longer ones are kept whole: 7 gives image007.jpg and
    // 1234 gives image1234.jpg.
    const std::string digits = Int(number);
    return "image" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits +
           std::string(extension);
}

std::string Message(std::uint32_t number) {
    return Platform::Utf16ToUtf8(Common::GetMessageText(number));
}

std::filesystem::path DefaultLibraryFile() {
    try {
        return Common::GetProgramFolder() / kLibraryName;
    } catch (const std::filesystem::filesystem_error&) {
        // With the program folder unknown, the bare name is looked up in the current directory;
        // Execute copes if it is not there either.
        return std::filesystem::path(kLibraryName);
    }
}

} // namespace

// Holds the state of one conversion. Its counters, body and failure flag are not reset, so an
// object serves for one Execute call. It keeps references to the source, request and result, which
// must outlive it.
class C_HtmlWriter::C_Run {
  public:
    C_Run(IConversionSource& source, const S_HtmlWriterRequest& request, S_HtmlWriterResult& result)
        : source(source), document(source.Document()), request(request), result(result),
          fonts(document.fontTable.get()), filesFolder(request.outputPath) {}

    void Execute();

  private:
    void WritePage(std::int32_t pageNumber);
    void WritePagePicture(std::int32_t pageNumber, const S_PageExtent& extent);
    // With pictures apart, each picture item of the page as its own file and image tag.
    void WriteItemPictures(const S_FixedPosSize_TextItem* items,
                           std::size_t budget,
                           C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject);
    void WriteItemPicture(const S_FixedPosSize_TextItem& item,
                          C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject);
    void WriteVectorShapes(C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject);
    void WriteItem(S_FixedPosSize_TextItem& item);
    void WriteRun(const S_FixedPosSize_TextItem& item, std::int32_t first, std::int32_t last);
    // The private folder the pictures go into; nullopt when it cannot be made, which fails
    // the run.
    [[nodiscard]] std::optional<std::filesystem::path> FilesFolder();
    // A file that cannot be written fails the run: the HTML file and its folder stay as they
    // were rather than miss pictures.
    void Fail(const std::string& why);
    void CopyLibrary();
    [[nodiscard]] std::string Head() const;
    void Progress(std::int32_t position) const {
        if (request.progress != nullptr) {
            request.progress->SetPosition(position);
        }
    }

    IConversionSource& source;
    C_FixedPosSize_Document& document;
    const S_HtmlWriterRequest& request;
    S_HtmlWriterResult& result;
    // Collects the fonts the body refers to. A class name used in the body needs a Register call,
    // or the head may lack its style rule.
    C_HtmlFontClasses fonts;
    C_HtmlFilesFolderRun filesFolder;
    std::filesystem::path libraryFile;
    bool libraryPresent = false;
    bool libraryCopied = false;
    // Set by Fail and never cleared. Methods return nothing, so this flag is how a failure deep in
    // a page reaches Execute.
    bool failed = false;
    // Whether the page's pictures are written as files of their own, out of its picture
    // (the option "images to background" off, and a source that can leave them out).
    bool picturesApart = false;
    // Counts for the current page; WriteItemPictures sets it to zero first, and WritePage turns it
    // into a single warning.
    std::int32_t picturesMissing = 0;
    S_PDF_Limits imageLimits;
    // Top of the next page box, in pixels from the start of the document.
    std::int64_t pageTop = 0;
    // Shared by page pictures and item pictures over the whole run, so no two files get the same
    // number.
    std::int32_t pictureCounter = 0;
    std::string body;
};

void C_HtmlWriter::C_Run::Fail(const std::string& why) {
    // The first failure is the one reported; later ones are mostly its consequences. Fail does not
    // stop anything itself, so callers must return after it.
    if (!failed) {
        failed = true;
        result.message = Message(kCannotSaveMessage) + ": " + why;
    }
}

std::optional<std::filesystem::path> C_HtmlWriter::C_Run::FilesFolder() {
    std::string why;
    std::optional<std::filesystem::path> folder = filesFolder.Staging(why);
    if (!folder) {
        Fail(why);
    }
    return folder;
}

void C_HtmlWriter::C_Run::CopyLibrary() {
    // Pages with shapes each ask for the library, but one copy serves the run. A second copy_file
    // would fail, since by default it refuses to overwrite an existing file.
    if (libraryCopied) {
        return;
    }
    const std::optional<std::filesystem::path> folder = FilesFolder();
    if (!folder) {
        return;
    }
    std::error_code error;
    std::filesystem::copy_file(libraryFile, *folder / kLibraryName, error);
    libraryCopied = !error;
    if (error) {
        Fail("the drawing library cannot be copied: " + error.message());
    }
}

void C_HtmlWriter::C_Run::WritePagePicture(std::int32_t pageNumber, const S_PageExtent& extent) {
    // A page without a size would lead to a division by zero in the resolution below.
    const std::int32_t longSide = std::max(extent.widthPt, extent.heightPt);
    if (longSide <= 0) {
        return;
    }
    const std::optional<std::filesystem::path> folder = FilesFolder();
    if (!folder) {
        return;
    }
    // The number is taken before the picture is made, so a page that cannot be rendered leaves a
    // gap in the file names.
    ++pictureCounter;
    const std::string name = PictureName(pictureCounter);
    // Chosen so that the longer side gets the requested number of pixels: for a page 842 points
    // long and a limit of 1684 pixels this is 144 dpi.
    const double dpi = 72.0 * request.limits.pictureLongSide / longSide;
    std::string why;
    try {
        std::unique_ptr<DeviceContext> pixels;
        if (picturesApart) {
            // The result also tells WritePage, through picturesApart, whether to write the
            // pictures separately. If the flag stayed set after a null result, pictures would
            // appear twice: in the page picture and on their own.
            pixels = source.RenderPageWithoutTextOrPictures(pageNumber, dpi);
            // A source that cannot leave its pictures out keeps them in the page picture.
            picturesApart = pixels != nullptr;
        }
        if (pixels == nullptr) {
            pixels = source.RenderPageWithoutText(pageNumber, dpi);
        }
        const Platform::Gfx::Bitmap bitmap = OpaquePageBitmap(*pixels);
        // Pixels that cannot be made are a matter of this page alone and become a warning. A save
        // that fails below points to the disk or folder and fails the run.
        if (bitmap.GetWidth() == 0) {
            why = "its pixels cannot be made";
        } else {
            Platform::Image::ImageSaveOptions options;
            options.format = Platform::Image::ImageFileFormat::Jpeg;
            options.jpegQuality = kPictureQuality;
            const Platform::Image::ImageResult saved =
                Platform::Image::SaveImage(bitmap, *folder / name, options);
            if (!saved) {
                Fail("page " + Int(pageNumber) + ": the page picture " + name +
                     " cannot be saved: " + saved.message);
                return;
            }
        }
    } catch (const std::runtime_error& e) {
        why = e.what();
    }
    if (!why.empty()) {
        result.warnings.push_back("page " + Int(pageNumber) + ": no page picture: " + why);
        return;
    }
    ++result.picturesWritten;
    // The displayed size is the page size in points, not the pixel size of the file. That makes
    // the picture line up with the text whatever resolution was used.
    body += "<div style=\"position:absolute;left:0px;top:0px\">\r\n<img src=\"" +
            EncodeRelativePath(filesFolder.RelativeName() + "/" + name) + "\" width=\"" +
            Int(extent.widthPt) + "\" height=\"" + Int(extent.heightPt) + "\" alt=\"\"></div>\r\n";
}

void C_HtmlWriter::C_Run::WriteItemPicture(
    const S_FixedPosSize_TextItem& item, C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject) {
    // Decoding comes before the folder is asked for, so an unreadable picture needs no folder and
    // takes no number.
    const std::optional<S_EncodedPicture> picture =
        EncodeItemPicture(pageObject, item, document.options.bDownsampleImages, imageLimits);
    if (!picture) {
        ++picturesMissing;
        return;
    }
    const std::optional<std::filesystem::path> folder = FilesFolder();
    if (!folder) {
        return;
    }
    ++pictureCounter;
    // A picture that keeps transparency (a soft mask) is a PNG; every other one a JPEG.
    const std::string name = PictureName(
        pictureCounter, picture->format == S_EncodedPicture::Format::Png ? ".png" : ".jpg");
    if (const std::error_code error =
            Platform::Files::ReplaceFileContents(*folder / name, picture->bytes)) {
        Fail("the picture " + name + " cannot be saved: " + error.message());
        return;
    }
    ++result.picturesWritten;
    // An item's edges may come in either order, so the smaller is taken as the start: left 120 and
    // right 100 give a left of 100 and a width of 20. Positions before the page edge are moved to
    // 0.
    const double left = std::max(0.0F, std::min(item.left, item.right));
    const double top = std::max(0.0F, std::min(item.top, item.baseline));
    const double width =
        std::max(static_cast<double>(item.left), static_cast<double>(item.right)) - left;
    const double height =
        std::max(static_cast<double>(item.top), static_cast<double>(item.baseline)) - top;
    body += "<div style=\"position:absolute;left:" + Px(left) + "px;top:" + Px(top) +
            "px\">\r\n<img src=\"" + EncodeRelativePath(filesFolder.RelativeName() + "/" + name) +
            "\" width=\"" + Px(width) + "\" height=\"" + Px(height) + "\" alt=\"\"></div>\r\n";
}

void C_HtmlWriter::C_Run::WriteItemPictures(
    const S_FixedPosSize_TextItem* items,
    std::size_t budget,
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject) {
    picturesMissing = 0;
    // The budget ends the walk even if the chain of items were to loop back on itself. A failed
    // write stops it at once, as the run is lost anyway.
    for (const S_FixedPosSize_TextItem* item = items; item != nullptr && budget > 0 && !failed;
         item = item->next, --budget) {
        if (item->isGraphic != 0 && item->selected != 0) {
            WriteItemPicture(*item, pageObject);
        }
    }
}

void C_HtmlWriter::C_Run::WriteVectorShapes(
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject) {
    // Without the library the script in the page would have nothing to call, so the shapes are not
    // even read.
    if (!request.pathReader || pageObject == nullptr || !libraryPresent ||
        !document.options.bLinesToRTF) {
        return;
    }
    const std::vector<S_HtmlPathRecord> records = request.pathReader(*pageObject);
    // The script goes straight into the body. When one was added, the head must load the library,
    // so the flag and the copy belong together.
    if (WriteVectorScript(records, body)) {
        result.scriptWritten = true;
        CopyLibrary();
    }
}

void C_HtmlWriter::C_Run::WriteRun(const S_FixedPosSize_TextItem& item,
                                   std::int32_t first,
                                   std::int32_t last) {
    // Both `first` and `last` are part of the run. For "see a.com now" with a link from 5 to 9,
    // the loop writes "see " as plain text, then the five linked characters, then " now".
    const std::u16string_view text = item.Text();
    std::int32_t at = first;
    while (at <= last) {
        // The next link that lies wholly inside the rest of the run (links count from 1).
        const S_TextItemLink* link = nullptr;
        for (std::int32_t i = 0; i < std::min(item.linkCount, S_FixedPosSize_TextItem::kMaxLinks);
             ++i) {
            const S_TextItemLink& candidate = item.links[static_cast<std::size_t>(i)];
            const std::int32_t start = candidate.start - 1;
            const std::int32_t end = candidate.end - 1;
            // Of the links that fit, the earliest is taken. A link that crosses into another run,
            // or starts before `at` because it overlaps one already written, is passed over and
            // its characters come out as plain text.
            if (start >= at && end <= last && start <= end &&
                (link == nullptr || start < link->start - 1)) {
                link = &candidate;
            }
        }
        const std::int32_t plainEnd = link != nullptr ? link->start - 1 : last + 1;
        body += EscapeHtml(
            text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(plainEnd - at)));
        if (link == nullptr) {
            return;
        }
        const std::u16string_view linked =
            text.substr(static_cast<std::size_t>(link->start - 1),
                        static_cast<std::size_t>(link->end - link->start + 1));
        // An address that is refused costs the link but not its words.
        if (const std::optional<std::string> href = SafeLinkHref(link->text)) {
            body += "<a href=\"" + *href + "\">" + EscapeHtml(linked) + "</a>";
        } else {
            body += EscapeHtml(linked);
        }
        // The link's end counts from 1, so used as an index from 0 it is already the character
        // after the link. As start is not beyond end, `at` moves forward each time.
        at = link->end;
    }
}

void C_HtmlWriter::C_Run::WriteItem(S_FixedPosSize_TextItem& item) {
    const double left = std::max(0.0F, std::min(item.left, item.right));
    const double top = std::max(0.0F, std::min(item.top, item.baseline));
    // Must come before the runs are written, because WriteRun reads the item's links.
    DetectHyperlink(&item);
    // The length is cut to the number of font entries, since the loop below reads one for each
    // character.
    const std::int32_t length =
        std::clamp(item.length, 0, static_cast<std::int32_t>(item.fontIds.size()));
    // An item without characters still gets a block, with the item's common font as its class.
    const std::int32_t firstFont = length > 0 ? item.fontIds[0] : item.commonFontId;
    fonts.Register(firstFont);
    body += "<div style=\"position:absolute;left:" + Px(left) + "px;top:" + Px(top) +
            "px\" class=\"" + C_HtmlFontClasses::ClassName(firstFont) + "\">";
    // Runs of characters of one font at one height: the first is the block's own, later ones
    // are spans; raised and lowered runs are superscripts and subscripts.
    std::int32_t runStart = 0;
    while (runStart < length) {
        const std::int32_t font = item.fontIds[static_cast<std::size_t>(runStart)];
        const std::int32_t position = ScriptPositionAt(item, runStart);
        std::int32_t runEnd = runStart;
        while (runEnd + 1 < length && item.fontIds[static_cast<std::size_t>(runEnd + 1)] == font &&
               ScriptPositionAt(item, runEnd + 1) == position) {
            ++runEnd;
        }
        // A later run that returns to the first font inherits the block's class and needs no span.
        // With fonts A A B A, only the third character is wrapped.
        const bool span = runStart > 0 && font != firstFont;
        if (span) {
            fonts.Register(font);
            body += "<span class=\"" + C_HtmlFontClasses::ClassName(font) + "\">";
        }
        const char* script = position > 0 ? "sup" : position < 0 ? "sub" : nullptr;
        if (script != nullptr) {
            body += std::string("<") + script + ">";
        }
        WriteRun(item, runStart, runEnd);
        // The tags close in the reverse order of opening, so the script element stays nested in
        // its span.
        if (script != nullptr) {
            body += std::string("</") + script + ">";
        }
        if (span) {
            body += "</span>";
        }
        runStart = runEnd + 1;
    }
    body += "</div>\r\n";
}

void C_HtmlWriter::C_Run::WritePage(std::int32_t pageNumber) {
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(pageNumber);
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject =
        document.GetPageWithResources(pageNumber, 0);
    const S_PageExtent extent = PageExtentOf(pageObject);
    // The item chain is remembered as it was before the analysis. The separate pictures are found
    // along it, and it is put back at the end so that the content keeps its own list.
    S_FixedPosSize_TextItem* ownItems = content != nullptr ? content->items : nullptr;
    S_FixedPosSize_TextItem* first = nullptr;
    bool ocrPage = false;
    if (content != nullptr) {
        ShowTurnedItems(*content);
        // Selection comes before the analysis and the loops below, which skip items that are not
        // selected.
        SelectWholePage(*content);
        // A page marked for OCR gets no page picture, shapes or separate pictures, just its text
        // blocks.
        ocrPage = OcrHookInstalled() && ShouldRunOcr(document, *content);
        AnalysePage(*content, pageNumber, &document);
        first = BuildReadingGrid(*content, &document);
    }
    // The box is centred by starting at the middle and moving back half its width: a page 595 wide
    // gets a left margin of -297 pixels. What reaches beyond the box is cut off.
    body += "<div style=\"position:absolute;left:50%;margin-left:-" + Int(extent.widthPt / 2) +
            "px;top:" + Int(pageTop) + "px;width:" + Int(extent.widthPt) +
            "px;height:" + Int(extent.heightPt) + "px;border-style:outset;overflow:hidden\">\r\n";
    // With "images to background" off the pictures leave the page picture and are written
    // on their own, under the text.
    picturesApart = !document.options.bImagesToBkgrnd && content != nullptr && !ocrPage;
    if (request.pagePictures && !ocrPage) {
        // Paths are recorded just while the page picture is rendered, and under conditions that
        // WriteVectorShapes checks again before it reads them. Rendering therefore has to come
        // first.
        const ScopedSwitch<bool> recordPaths(g_bRecordVectorPaths,
                                             request.pathReader && libraryPresent &&
                                                 document.options.bLinesToRTF);
        WritePagePicture(pageNumber, extent);
    }
    // The order of writing sets the layers, since later elements cover earlier ones: page picture,
    // shapes, separate pictures, then text.
    if (!ocrPage) {
        WriteVectorShapes(pageObject);
    }
    // Tested again here because WritePagePicture may have cleared it. When it is set, `content` is
    // known not to be null.
    if (picturesApart) {
        WriteItemPictures(ownItems, content->ItemCount() + 1, pageObject);
        if (picturesMissing > 0) {
            result.warnings.push_back("page " + Int(pageNumber) + ": " + Int(picturesMissing) +
                                      " picture(s) left out, their images could not be read");
        }
    }
    std::size_t budget = content != nullptr ? content->ItemCount() + 1 : 0;
    for (S_FixedPosSize_TextItem* item = first; item != nullptr && budget > 0;
         item = item->next, --budget) {
        // Graphics are skipped because they belong to the page picture or were written just above.
        if (item->selected == 0 || item->isGraphic != 0 || item->empty != 0) {
            continue;
        }
        WriteItem(*item);
    }
    if (content != nullptr) {
        content->items = ownItems;
    }
    body += "</div>\r\n";
    // Every box moves the next one down (its borders included), so boxes never overlap.
    pageTop += extent.heightPt + kPageGap;
}

std::string C_HtmlWriter::C_Run::Head() const {
    // The style for the text classes keeps blanks as they are and stops lines from wrapping, so
    // each block holds the layout of its source line.
    std::string head =
        "<!DOCTYPE html>\r\n<html>\r\n<head><meta charset=\"UTF-8\">\r\n<title>" +
        EscapeHtml(Platform::Utf8ToUtf16Replacing(request.outputPath.stem().string())) +
        "</title>\r\n<style type=\"text/css\">\r\n"
        "div[class^=cls_]{white-space:pre;line-height:1.15}\r\n";
    head += fonts.StyleRules();
    head += "</style>\r\n";
    // The tag appears only if a page really has shapes, and then CopyLibrary has put the file in
    // the folder.
    if (result.scriptWritten) {
        head += "<script type=\"text/javascript\" src=\"" +
                EncodeRelativePath(filesFolder.RelativeName() + "/" + std::string(kLibraryName)) +
                "\"></script>\r\n<script>var jg=new jsGraphics();</script>\r\n";
    }
    head += "</head>\r\n";
    return head;
}

void C_HtmlWriter::C_Run::Execute() {
    // Rows are found as for a document, not a spreadsheet.
    const ScopedSwitch<std::uint8_t> documentRows(g_bSpreadsheetConversion, 0);
    libraryFile = request.libraryFile ? *request.libraryFile : DefaultLibraryFile();
    std::error_code error;
    // The error code keeps an unreadable path from throwing; it then counts as a missing library,
    // and the conversion goes on without shapes.
    libraryPresent = std::filesystem::is_regular_file(libraryFile, error);
    if (!libraryPresent) {
        result.warnings.push_back(Message(kLibraryMissingMessage));
    }
    const std::vector<std::int32_t> pages = RequestedPageList(request.pages, document.pageCount);
    if (request.progress != nullptr) {
        request.progress->SetRange(0, static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
        request.progress->Show();
    }
    body = "<body>\r\n";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Progress(static_cast<std::int32_t>(i) * kStepsPerPage);
        // The limit is checked between pages, so a page once begun is completed and the body may
        // end somewhat above it. The pages already written are still saved.
        if (body.size() >= request.limits.maxBodyBytes) {
            result.warnings.push_back("pages from " + Int(pages[i]) +
                                      " left out: the HTML file would pass its size limit");
            break;
        }
        WritePage(pages[i]);
        // Returning here skips the commit, and `written` stays false.
        if (failed) {
            return;
        }
        ++result.pagesWritten;
        // The page's items must not be used after this; what the output needs is already text in
        // the body.
        source.ReleasePage(pages[i]);
    }
    body += "\r\n</body>\r\n</html>\r\n";
    // Must follow the last page, when the fonts are registered and it is known whether a script
    // was written.
    const std::string head = Head();
    std::string file;
    file.reserve(head.size() + body.size());
    file += head;
    file += body;
    body.clear();
    // The callback writes the HTML file as part of the folder's commit and returns an empty text
    // for success. A message from either side ends up in the result.
    const std::string failure = filesFolder.Commit([&]() -> std::string {
        if (const std::error_code error =
                Platform::Files::ReplaceFileContents(request.outputPath, file)) {
            return Message(kCannotSaveMessage) + ": " + error.message();
        }
        return {};
    });
    if (!failure.empty()) {
        result.message = failure;
        return;
    }
    result.written = true;
    // The final position is reached only after the file has been saved.
    Progress(static_cast<std::int32_t>(pages.size()) * kStepsPerPage);
}

C_HtmlWriter::C_HtmlWriter(IConversionSource& source, const S_HtmlWriterRequest& request) {
    // The whole conversion happens in this constructor. The run and its buffers are gone when it
    // returns, and the result remains to be read.
    C_Run run(source, request, result);
    run.Execute();
}

} // namespace Vantrel::QST
