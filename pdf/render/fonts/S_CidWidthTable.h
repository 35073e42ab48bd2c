#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace Vantrel::QST {

// Widths of the CIDs of a Type0 font, in glyph-space thousandths, with DW for CIDs that the W
// array does not name (-1.0, unknown, when there is no DW). Sparse: pages of 256 CIDs are made
// only when a CID in them gets a width of its own, so a subset font costs a few KiB rather
// than a table of all 65,536 CIDs. One thread.
class S_CidWidthTable {
  public:
    static constexpr std::uint32_t kCidCount = 65536;

    explicit S_CidWidthTable(double defaultWidth) : defaultWidth(defaultWidth) {}

    [[nodiscard]] double Get(std::uint32_t cid) const noexcept;
    // CIDs above 65,535 are ignored.
    void Set(std::uint32_t cid, double width);
    // Every CID from first to last inclusive (clamped to 65,535); nothing when last < first.
    void SetRange(std::uint32_t first, std::uint32_t last, double width);

    [[nodiscard]] double DefaultWidth() const noexcept { return defaultWidth; }
    [[nodiscard]] std::size_t PageCount() const noexcept;

  private:
    static constexpr std::uint32_t kPageSize = 256;
    using Page = std::array<double, kPageSize>;

    Page& PageFor(std::uint32_t cid);

    double defaultWidth;
    std::array<std::unique_ptr<Page>, kCidCount / kPageSize> pages;
};

} // namespace Vantrel::QST
