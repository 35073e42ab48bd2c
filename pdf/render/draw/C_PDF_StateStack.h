#pragma once

#include "pdf/render/C_PDF_ContentParser.h"
#include "pdf/render/draw/S_PDF_GraphicsState.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Vantrel::QST {

// The graphics states saved by "q", newest last. The depth is capped: a "q" past the cap is not
// saved but counted, so its "Q" is ignored too and the states below stay paired with their own
// "Q". A floor protects the states of an enclosing drawing (a form's content may not pop the
// page's states). Owns the saved records. One thread.
class C_PDF_StateStack {
  public:
    // The content parser's cap: real content nests a few dozen levels, this leaves room for
    // generated files while bounding a stream of "q" to a small, fixed amount of memory.
    static constexpr std::size_t kMaxDepth = C_PDF_ContentParser::kMaxSaveDepth;

    // Saves the record; false (record dropped) past the cap.
    bool Push(std::unique_ptr<S_PDF_GraphicsState> record);
    // The newest record, taken off; null when the matching "q" was not saved or the stack is at
    // its floor.
    [[nodiscard]] std::unique_ptr<S_PDF_GraphicsState> Pop();

    // Sets the floor at the current depth and gives the previous floor back, so a nested
    // drawing can restore it.
    [[nodiscard]] std::size_t RaiseFloor();
    void RestoreFloor(std::size_t previous) { floor = previous; }

    [[nodiscard]] std::size_t Depth() const { return records.size(); }
    void Clear();

  private:
    std::vector<std::unique_ptr<S_PDF_GraphicsState>> records;
    std::size_t unsaved = 0; // "q" past the cap whose "Q" is still to come
    std::size_t floor = 0;
};

} // namespace Vantrel::QST
