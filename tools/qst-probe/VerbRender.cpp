#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/draw/RenderPdfPage.h"
#include "sources/xps/C_XPS_ConversionSource.h"
#include "tools/qst-probe/OpenConversionSource.h"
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

} // namespace

// Draws page PAGE of FILE at DPI and writes it as an RGBA PNG; prints nothing on success.
int RunRenderVerb(std::span<const std::string> args) {
    if (args.size() != 4) {
        throw UsageError("expected FILE PAGE DPI OUT.png");
    }
    const auto pageNumber = ParseArgument<std::int32_t>(args[1], "page");
    const auto dpi = ParseArgument<double>(args[2], "resolution");
    if (pageNumber < 1 || !(dpi > 0)) {
        throw UsageError("page and resolution must be positive");
    }
    if (QST::IsXpsPackage(args[0])) {
        const auto source = OpenConversionSource(args[0]);
        const auto context = source->RenderPage(pageNumber, dpi);
        if (context->WritePng(args[3]) != Platform::Gfx::Status::Ok) {
            throw std::runtime_error("cannot write " + args[3]);
        }
        return kExitOk;
    }
    QST::C_PDF_Document document(QST::C_PDF_Global_Resources::Factory());
    // Page 1 is drawn from the quick page tree that holds it alone, as a document is first shown:
    // the other pages' objects (a page of many thousand links, say) are then never read. Any
    // other page needs the whole tree.
    const std::int32_t fullTree = pageNumber == 1 ? 0 : 1;
    if (!document.Open(args[0], u"", fullTree)) {
        throw std::runtime_error("cannot open " + args[0]);
    }
    QST::C_PDF_Creator creator(document);
    QST::C_PDF_Draw draw(document, creator, nullptr);
    const auto context = QST::RenderPdfPage(draw, pageNumber, dpi);
    if (context->WritePng(args[3]) != Platform::Gfx::Status::Ok) {
        throw std::runtime_error("cannot write " + args[3]);
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
