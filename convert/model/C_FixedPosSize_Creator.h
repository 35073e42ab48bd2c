#pragma once

#include "convert/model/C_Minimal_4_Conversion_Creator.h"
#include "convert/model/S_Minimal_4_Conversion_Page.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Vantrel::QST {

class C_FixedPosSize_Document;

// The fixed-position level of the creator family: the chain of processed pages, owned from its
// head, and the chain walk every source's GetPage shares. The document is borrowed. One thread.
class C_FixedPosSize_Creator : public C_Minimal_4_Conversion_Creator {
  public:
    explicit C_FixedPosSize_Creator(C_FixedPosSize_Document* document);
    ~C_FixedPosSize_Creator() override;

    // Frees the page of that number and relinks the chain around it.
    void ReleasePage(std::int32_t pageNumber) override;

    // The processed page of that number when it exists, else null. Pages enter the chain only
    // through GetPage.
    [[nodiscard]] S_Minimal_4_Conversion_Page* FindProcessedPage(std::int32_t pageNumber) const;

    std::unique_ptr<S_Minimal_4_Conversion_Page> head;
    S_Minimal_4_Conversion_Page* tail = nullptr;
    std::int32_t highestPageNumber = 0;
    C_FixedPosSize_Document* document = nullptr;

  protected:
    // The shared GetPage contract: null for a number below 1 or above the document's page count;
    // else the existing page, or `made` (the source's new processed page) appended at the tail
    // with its number set. `made` is called only when a page must be made.
    template <typename MakePage>
    S_Minimal_4_Conversion_Page* FindOrAppendPage(std::int32_t pageNumber, MakePage&& made);

  private:
    // Page number to page of the chain, so a conversion of a long document does not walk the
    // chain for every page.
    std::unordered_map<std::int32_t, S_Minimal_4_Conversion_Page*> pagesByNumber;

    [[nodiscard]] bool InRange(std::int32_t pageNumber) const;
    S_Minimal_4_Conversion_Page* Append(std::unique_ptr<S_Minimal_4_Conversion_Page> page,
                                        std::int32_t pageNumber);
};

template <typename MakePage>
S_Minimal_4_Conversion_Page* C_FixedPosSize_Creator::FindOrAppendPage(std::int32_t pageNumber,
                                                                      MakePage&& made) {
    if (!InRange(pageNumber)) {
        return nullptr;
    }
    if (auto* existing = FindProcessedPage(pageNumber)) {
        return existing;
    }
    return Append(made(), pageNumber);
}

} // namespace Vantrel::QST
