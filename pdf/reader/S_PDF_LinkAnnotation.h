#pragma once

#include "pdf/reader/S_PDF_Action.h"
#include "pdf/reader/S_PDF_Annotation.h"
#include "pdf/reader/S_PDF_Destination.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Vantrel::QST {

// A Link annotation: the object number and generation of the reference that led to it (-1 for
// a direct dictionary), its web address (from a URI action; empty when it has none), its
// rectangle as the four numbers of Rect (x1, y1, x2, y2 in default user space, points), and
// for links that go elsewhere its destination (Dest) and action (A; null without one). The
// record keeps values, not the annotation's dictionary: a page may carry thousands of links.
// The text-to-hyperlink matching uses only links with a web address. One thread; throws only
// bad_alloc.
struct S_PDF_LinkAnnotation {
    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    std::u16string uri;
    S_PDF_Destination destination;
    std::unique_ptr<S_PDF_Action> action;

    // An empty annotation gives a link without rectangle or target.
    [[nodiscard]] static S_PDF_LinkAnnotation Read(const S_PDF_Annotation& annotation,
                                                   C_PDF_ObjectResolver& resolver,
                                                   const S_PDF_DestinationLookup& lookup);
};

// URI bytes as the web address the converters use: up to the first zero byte, in the ANSI code
// page, without control characters (below 32) and without '{' and '}'.
[[nodiscard]] std::u16string CleanLinkUri(std::span<const std::uint8_t> bytes);

} // namespace Vantrel::QST
