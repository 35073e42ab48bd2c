#include "pdf/reader/C_PDF_AnnotationList.h"
#include "pdf/reader/C_PDF_PageTree.h"
#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"
#include "tools/qst-probe/ProbeNavigation.h"
#include "tools/qst-probe/ProbeReader.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <charconv>
#include <iostream>
#include <stdexcept>

namespace Vantrel::Probe {
namespace {

std::string Number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

} // namespace

// One line per Link annotation of page PAGE (from 1), in page order:
// "[x1 y1 x2 y2] -> TARGET" with the Rect numbers in points and the target as TargetText
// gives it (a web address, a page, ...); a link that leads nowhere prints without " -> ".
int RunLinksVerb(std::span<const std::string> args) {
    std::vector<std::string> positional;
    const auto document = OpenNavigationDocument(args, 2, positional);
    const std::int32_t pageNumber = ParseObjectNumber(positional[1]);
    const QST::C_PDF_PageTreeNode_or_Page* page = document->GetPage(pageNumber, 0);
    if (page == nullptr) {
        throw std::runtime_error("no page " + positional[1]);
    }
    const QST::S_PDF_ResolvedValue annots = page->ReadAnnots(document->Resolver());
    const QST::C_PDF_AnnotationList list(annots.value, document->Resolver(), document->Limits(),
                                         false, document->DestinationLookup());
    for (const auto& link : list.Links()) {
        const std::string target = TargetText(link.destination, link.action.get(), *document);
        std::cout << '[' << Number(link.x1) << ' ' << Number(link.y1) << ' ' << Number(link.x2)
                  << ' ' << Number(link.y2) << ']' << (target.empty() ? "" : " -> " + target)
                  << '\n';
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
