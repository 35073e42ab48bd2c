#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// What a PDF document needs of the view that shows it (and of the frame around it) when it
// rebuilds its page tree or completes a jump the frame asked for. The viewer implements it;
// tests use a fake. Borrowed for the call. One thread (the user-interface thread).
class IPDF_DocumentView {
  public:
    virtual ~IPDF_DocumentView() = default;

    // The page the view shows (from 1) and its page record (null when none).
    [[nodiscard]] virtual std::int32_t CurrentPageNumber() const = 0;
    [[nodiscard]] virtual C_Minimal_4_Conversion_PageTreeNode_or_Page* CurrentPageRecord() = 0;
    // After a rebuild the old records are gone: the view, its drawer and the first parsed page
    // of its creator take the new record of the same page.
    virtual void SetCurrentPageRecord(C_Minimal_4_Conversion_PageTreeNode_or_Page* page) = 0;
    // Runs C_PDF_Creator::SamplePageKinds on the creator of the view's document.
    virtual void SamplePageKinds() = 0;

    // The destination page (object number, generation) the frame keeps for a remote go-to it
    // opened this document for; read only while g_bPendingJump is set.
    virtual void PendingJumpTarget(std::int32_t& objectNumber, std::int32_t& generation) const = 0;
    // Goes to a page; kind -1 means the page only, with no position.
    virtual void GoToDestination(std::int32_t pageNumber, std::int32_t kind) = 0;
};

} // namespace Vantrel::QST
