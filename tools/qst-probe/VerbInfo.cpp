#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "pdf/reader/C_PDF_Document.h"
#include "sources/xps/C_XPS_ConversionSource.h"
#include "tools/qst-probe/OpenConversionSource.h"
#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace Vantrel::Probe {

namespace {

std::u16string Widen(const std::string& text) {
    return {text.begin(), text.end()};
}

// The same lines for a document the conversion source reads (an XPS package: every page).
int PrintSourceInfo(const std::string& path) {
    const auto source = OpenConversionSource(path);
    QST::C_FixedPosSize_Document& document = source->Document();
    std::cout << "pages: " << document.pageCount << '\n';
    for (std::int32_t number = 1; number <= document.pageCount; ++number) {
        const QST::C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document.GetPage(number, 0);
        if (page == nullptr) {
            std::cerr << "warning: page " << number << " cannot be read\n";
            continue;
        }
        std::cout << "page " << number << ": " << page->width << " x " << page->height << " rot "
                  << page->rotation << '\n';
    }
    return kExitOk;
}

} // namespace

// "pages: N", then "page I: W x H rot R" for every page (points, as the page object gives them).
// With --lazy the page tree is built lazily and only the pages it built are listed. A page that
// cannot be read is named on stderr and skipped.
int RunInfoVerb(std::span<const std::string> args) {
    std::vector<std::string> rest(args.begin(), args.end());
    const auto lazyFlag = std::find(rest.begin(), rest.end(), "--lazy");
    const bool lazy = lazyFlag != rest.end();
    if (lazy) {
        rest.erase(lazyFlag);
    }
    const ReaderArgs parsed = ParseReaderArgs(rest, 1);
    if (QST::IsXpsPackage(parsed.positional[0])) {
        return PrintSourceInfo(parsed.positional[0]);
    }
    QST::C_PDF_Document document;
    if (!document.Open(parsed.positional[0], Widen(parsed.password), lazy ? 0 : 1)) {
        throw std::runtime_error("cannot open " + parsed.positional[0]);
    }
    std::cout << "pages: " << document.pageCount << '\n';
    const std::int32_t listed = lazy ? document.PageTree()->PagesBuilt() : document.pageCount;
    for (std::int32_t number = 1; number <= listed; ++number) {
        const QST::C_PDF_PageTreeNode_or_Page* page = document.GetPage(number, 0);
        if (page == nullptr) {
            std::cerr << "warning: page " << number << " cannot be read\n";
            continue;
        }
        std::cout << "page " << number << ": " << page->width << " x " << page->height << " rot "
                  << page->rotation << '\n';
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
