#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace Vantrel::QST {

// Damage that the reader repaired, kept for the document's owner to show or log. Bounded (the
// limit comes from S_PDF_Limits::maxWarnings) and deduplicated: a text added twice is kept
// once. Library code never prints; the owner decides. One thread.
class C_PDF_Warnings {
  public:
    explicit C_PDF_Warnings(int maxWarnings) : maxWarnings(maxWarnings < 0 ? 0 : maxWarnings) {}

    void Add(std::string text);

    [[nodiscard]] const std::vector<std::string>& Texts() const { return texts; }
    // Warnings dropped because the list was full (duplicates are not counted).
    [[nodiscard]] std::size_t Dropped() const { return dropped; }

  private:
    std::size_t maxWarnings;
    std::vector<std::string> texts;
    std::unordered_set<std::string> seen;
    std::size_t dropped = 0;
};

} // namespace Vantrel::QST
