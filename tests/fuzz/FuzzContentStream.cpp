// Parses arbitrary bytes as a page's content stream: the path every page, form, tiling cell and
// Type 3 glyph of an untrusted PDF takes into the operator list, inline images included.
#include "pdf/render/C_PDF_ContentParser.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Vantrel::QST;
    const S_PDF_Limits limits;
    C_PDF_ContentParser parser(limits, nullptr, nullptr, nullptr, "fuzz");
    (void)parser.Parse(std::span<const std::uint8_t>(data, size));
    return 0;
}
