#pragma once

#include "convert/model/S_FixedPosSize_PageContent.h"

#include <cstdint>
#include <memory>

namespace Vantrel::QST {

class C_FixedPosSize_Document;
class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// One processed page of a creator's chain: its page number and the page content that drawing
// fills. A page owns its content and the rest of the chain after it; destroying the head frees
// the whole chain one page after the other, so a long chain never recurses. One thread.
class S_Minimal_4_Conversion_Page {
  public:
    // Makes an empty page content (all scales 1.0, kind 0) for the page object and document,
    // both borrowed and either may be null.
    S_Minimal_4_Conversion_Page(C_Minimal_4_Conversion_PageTreeNode_or_Page* page,
                                C_FixedPosSize_Document* document);
    virtual ~S_Minimal_4_Conversion_Page();
    S_Minimal_4_Conversion_Page(const S_Minimal_4_Conversion_Page&) = delete;
    S_Minimal_4_Conversion_Page& operator=(const S_Minimal_4_Conversion_Page&) = delete;

    // Gives the page a new, empty content for the same page and document (an extraction asked to
    // rebuild).
    void RenewPageContent();

    std::unique_ptr<S_FixedPosSize_PageContent> pageContent;
    std::int32_t pageNumber = -1;
    std::unique_ptr<S_Minimal_4_Conversion_Page> next;
};

} // namespace Vantrel::QST
