#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/draw/RenderPdfPage.h"
#include "sources/xps/C_XPS_ConversionSource.h"
#include "tools/qst-probe/OpenConversionSource.h"
#include "tools/qst-probe/ProbePageRange.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <charconv>
#include <stdexcept>

namespace Vantrel::Probe {

namespace {

template <typename T> T ParseArgument(const std::string& text, const char* what) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw UsageError(std::string("bad ") + what + " '" + text + "'");
    }
    return value;
}

// The output name of a page: OUT with its one "%d" replaced by the page number.
std::string PageFileName(const std::string& pattern, std::int32_t pageNumber) {
    std::string name = pattern;
    const std::size_t at = name.find("%d");
    return at == std::string::npos ? name : name.replace(at, 2, std::to_string(pageNumber));
}

// Draws each page with `render` (page number to a pixel context), writes it as a PNG named from
// OUT and lets it go with `release`.
template <typename Render, typename Release>
void WritePagePngs(const std::vector<std::int32_t>& pages,
                   const std::string& out,
                   Render render,
                   Release release) {
    for (const std::int32_t pageNumber : pages) {
        const auto context = render(pageNumber);
        const std::string name = PageFileName(out, pageNumber);
        if (context->WritePng(name) != Platform::Gfx::Status::Ok) {
            throw std::runtime_error("cannot write " + name);
        }
        release(pageNumber);
    }
}

} // namespace

// Draws page PAGE of FILE at DPI and writes it as an RGBA PNG; prints nothing on success.
// PAGE may be a range list ("1-3,5") when OUT holds "%d", which each page's number replaces:
// the pages are then drawn in one run.
int RunRenderVerb(std::span<const std::string> args) {
    if (args.size() != 4) {
        throw UsageError("expected FILE PAGE DPI OUT.png");
    }
    const std::string& out = args[3];
    const bool several = args[1].find_first_of("-,") != std::string::npos;
    if (several && (out.find("%d") == std::string::npos || out.find("%d") != out.rfind("%d") ||
                    out.find('%') != out.find("%d"))) {
        throw UsageError("a page range needs OUT with one \"%d\" for the page number");
    }
    const auto firstPage = several ? 0 : ParseArgument<std::int32_t>(args[1], "page");
    const auto dpi = ParseArgument<double>(args[2], "resolution");
    if ((!several && firstPage < 1) || !(dpi > 0)) {
        throw UsageError("page and resolution must be positive");
    }
    if (QST::IsXpsPackage(args[0])) {
        const auto source = OpenConversionSource(args[0]);
        const std::vector<std::int32_t> pages =
            several ? ParsePageRange(args[1], source->PageCount()) : std::vector{firstPage};
        WritePagePngs(
            pages, out, [&](std::int32_t page) { return source->RenderPage(page, dpi); },
            [&](std::int32_t page) { source->ReleasePage(page); });
        return kExitOk;
    }
    QST::C_PDF_Document document(QST::C_PDF_Global_Resources::Factory());
    // Page 1 is drawn from the quick page tree that holds it alone, as a document is first shown:
    // the other pages' objects (a page of many thousand links, say) are then never read. Any
    // other page needs the whole tree.
    const std::int32_t fullTree = firstPage == 1 ? 0 : 1;
    if (!document.Open(args[0], u"", fullTree)) {
        throw std::runtime_error("cannot open " + args[0]);
    }
    const std::vector<std::int32_t> pages =
        several ? ParsePageRange(args[1], document.pageCount) : std::vector{firstPage};
    QST::C_PDF_Creator creator(document);
    QST::C_PDF_Draw draw(document, creator, nullptr);
    WritePagePngs(
        pages, out, [&](std::int32_t page) { return QST::RenderPdfPage(draw, page, dpi); },
        [&](std::int32_t page) { creator.ReleasePage(page); });
    return kExitOk;
}

} // namespace Vantrel::Probe
