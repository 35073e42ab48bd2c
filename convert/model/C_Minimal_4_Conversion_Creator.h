#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_Minimal_4_Conversion_Page;

// The root of the creator family: owns the processed pages of one document, one per page asked
// for. One thread.
class C_Minimal_4_Conversion_Creator {
  public:
    C_Minimal_4_Conversion_Creator() = default;
    virtual ~C_Minimal_4_Conversion_Creator() = default;
    C_Minimal_4_Conversion_Creator(const C_Minimal_4_Conversion_Creator&) = delete;
    C_Minimal_4_Conversion_Creator& operator=(const C_Minimal_4_Conversion_Creator&) = delete;

    // Unlinks and frees the processed page of that number (nothing when there is none).
    virtual void ReleasePage(std::int32_t pageNumber) = 0;
    // The processed page of a 1-based number, made with an empty page content on first
    // request; null above the document's page count. Owned by the creator.
    [[nodiscard]] virtual S_Minimal_4_Conversion_Page* GetPage(std::int32_t pageNumber) = 0;
};

} // namespace Vantrel::QST
