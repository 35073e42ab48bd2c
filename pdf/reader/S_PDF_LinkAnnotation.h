#pragma once

#include "pdf/reader/S_PDF_Action.h"
#include "pdf/reader/S_PDF_Annotation.h"
#include "pdf/reader/S_PDF_Destination.h"

#include <optional>
#include <span>
#include <string>

namespace Vantrel::QST {

// A Link annotation: its web address (from a URI action; empty when it has none), its
// rectangle as the four numbers of Rect (x1, y1, x2, y2 in default user space, points), and
// for links that go elsewhere its destination (Dest) and action (A). The text-to-hyperlink
// matching uses only links with a web address. One thread; throws only bad_alloc.
struct S_PDF_LinkAnnotation {
    S_PDF_Annotation annotation;
    std::u16string uri;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    S_PDF_Destination destination;
    std::optional<S_PDF_Action> action;

    [[nodiscard]] static S_PDF_LinkAnnotation Read(S_PDF_Annotation annotation,
                                                   C_PDF_ObjectResolver& resolver,
                                                   const S_PDF_DestinationLookup& lookup);
};

// URI bytes as the web address the converters use: up to the first zero byte, in the ANSI code
// page, without control characters (below 32) and without '{' and '}'.
[[nodiscard]] std::u16string CleanLinkUri(std::span<const std::uint8_t> bytes);

} // namespace Vantrel::QST
