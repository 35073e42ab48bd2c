#include "convert/model/IConversionSource.h"
#include "sources/document/C_Document.h"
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
    // Page 1 is drawn from the quick page tree that holds it alone, as a document is first shown:
    // the other pages' objects (a page of many thousand links, say) are then never read. Any
    // other page reads the whole tree.
    const auto document = QST::C_Document::Open(args[0], {.lazyPageTree = true});
    const std::vector<std::int32_t> pages =
        several ? ParsePageRange(args[1], document->PageCount()) : std::vector{firstPage};
    for (const std::int32_t pageNumber : pages) {
        if (pageNumber > document->PageCount()) {
            throw std::runtime_error("page " + std::to_string(pageNumber) + " does not exist");
        }
        const auto drawn = document->DrawPage(pageNumber, dpi / QST::kPointsPerInch);
        const std::string name = PageFileName(out, pageNumber);
        if (!drawn || drawn->WritePng(name) != Platform::Gfx::Status::Ok) {
            throw std::runtime_error("cannot write " + name);
        }
        document->Source().ReleasePage(pageNumber);
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
