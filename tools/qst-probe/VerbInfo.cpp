#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/IConversionSource.h"
#include "pdf/reader/C_PDF_PageTree.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "sources/document/C_Document.h"
#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeTextPage.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <algorithm>
#include <iostream>

namespace Vantrel::Probe {

namespace {

// The pages a lazily read PDF page tree holds so far; every page otherwise.
std::int32_t ListedPages(QST::C_Document& document, bool lazy) {
    auto* pdf = dynamic_cast<QST::C_PDF_ConversionSource*>(&document.Source());
    if (!lazy || pdf == nullptr || pdf->Document().PageTree() == nullptr) {
        return document.PageCount();
    }
    return pdf->Document().PageTree()->PagesBuilt();
}

void PrintPage(std::int32_t number,
               std::int32_t width,
               std::int32_t height,
               std::int32_t rotation) {
    std::cout << "page " << number << ": " << width << " x " << height << " rot " << rotation
              << '\n';
}

} // namespace

// "pages: N", then "page I: W x H rot R" for every page (points, as the page object gives them,
// before its rotation). With --lazy a PDF page tree is built lazily and only the pages it built
// are listed. A page that cannot be read is named on stderr and skipped. PDF, XPS and raster
// images alike.
int RunInfoVerb(std::span<const std::string> args) {
    std::vector<std::string> rest(args.begin(), args.end());
    const auto lazyFlag = std::find(rest.begin(), rest.end(), "--lazy");
    const bool lazy = lazyFlag != rest.end();
    if (lazy) {
        rest.erase(lazyFlag);
    }
    const ReaderArgs parsed = ParseReaderArgs(rest, 1);
    const auto document =
        QST::C_Document::Open(parsed.positional[0], OpenOptionsWithPassword(parsed.password, lazy));
    std::cout << "pages: " << document->PageCount() << '\n';
    const std::int32_t listed = ListedPages(*document, lazy);
    QST::C_FixedPosSize_Document& pages = document->Source().Document();
    for (std::int32_t number = 1; number <= listed; ++number) {
        // The page records as they stand: asking the document object for a page would read a
        // lazy tree in full.
        const QST::C_Minimal_4_Conversion_PageTreeNode_or_Page* page = pages.GetPage(number, 0);
        if (page == nullptr) {
            std::cerr << "warning: page " << number << " cannot be read\n";
            continue;
        }
        PrintPage(number, page->width, page->height, page->rotation);
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
