// Opens a document from memory with its full page tree and reads what the viewer shows beside
// the page: the outline, every page's links and the form's fields, as the probe prints them.
#include "pdf/reader/C_PDF_AcroForm.h"
#include "pdf/reader/C_PDF_AnnotationList.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_Outlines.h"
#include "pdf/reader/C_PDF_PageTree.h"
#include "pdf/reader/C_PDF_PageTreeNode_or_Page.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Enough pages to reach the annotations of a small input; keeps each run short.
constexpr std::int32_t kMaxPagesRead = 50;

std::size_t TouchDestination(const Vantrel::QST::S_PDF_Destination& destination,
                             const Vantrel::QST::C_PDF_Document& document) {
    if (destination.IsEmpty()) {
        return 0;
    }
    return static_cast<std::size_t>(
        document.PageTree()->FindPageIndex(destination.pageObject, destination.pageGeneration));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Vantrel::QST;
    S_PDF_Limits limits;
    limits.maxDecodedBytesPerStream = std::int64_t{64} << 20; // the fuzzer's memory limit
    try {
        C_PDF_Document document({}, limits);
        document.OpenMemory(std::vector<std::uint8_t>(data, data + size), u"", true);
        std::size_t touched = 0;
        for (const auto& item : document.Outlines()->Items()) {
            touched += item->title.size() + TouchDestination(item->destination, document);
        }
        for (std::int32_t number = 1; number <= document.pageCount && number <= kMaxPagesRead;
             ++number) {
            const C_PDF_PageTreeNode_or_Page* page = document.GetPage(number, 0);
            if (page == nullptr) {
                continue;
            }
            const S_PDF_ResolvedValue annots = page->ReadAnnots(document.Resolver());
            const C_PDF_AnnotationList links(annots.value, document.Resolver(), document.Limits(),
                                             false, document.DestinationLookup());
            for (const auto& link : links.Links()) {
                touched += link.uri.size() + TouchDestination(link.destination, document);
            }
        }
        document.AcroForm()->ForEachField(
            [&](const S_PDF_FormField& field, int) { touched += field.fullName.size(); });
        (void)touched;
    } catch (const C_PDF_Exception&) {
        // A clean refusal is a correct answer for hostile input.
    }
    return 0;
}
