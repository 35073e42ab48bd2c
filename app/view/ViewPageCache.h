#pragma once

#include "platform/gfx/DeviceContext.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace Vantrel::QST {

// What a page view keeps besides the bitmap it shows: at most one page drawn ahead (the page
// the reader is likely to turn to, drawn while the program is idle), and the short list of
// pages whose content the document holds for the view, most recent last. A page that falls
// off that list is handed back to be released, so the document holds the content of a few
// pages whatever its length. One thread.
class C_ViewPageCache {
  public:
    // How many pages the document keeps for the view: the shown one, the one drawn ahead and
    // the one left last, so that turning back one page reads nothing anew.
    static constexpr std::size_t kHeldPages = 3;

    // Keeps the page drawn ahead at `scale` (device pixels per point), in place of any other.
    void KeepAhead(std::int32_t page, double scale, Platform::Gfx::DeviceContext pixels);
    // The page drawn ahead when it is that page at that scale (it leaves the cache); nullopt
    // otherwise (the page drawn ahead is dropped either way).
    [[nodiscard]] std::optional<Platform::Gfx::DeviceContext> TakeAhead(std::int32_t page,
                                                                        double scale);
    [[nodiscard]] bool HoldsAhead(std::int32_t page, double scale) const;
    void DropAhead() { ahead.reset(); }
    [[nodiscard]] std::size_t AheadBytes() const;

    // Notes that the document now holds the page's content for the view (the most recent).
    void Use(std::int32_t page);
    // The pages beyond the kHeldPages most recent, oldest first; they leave the list, to be
    // released.
    [[nodiscard]] std::vector<std::int32_t> TakeReleasable();
    // Forgets every page noted (the document's content was replaced).
    void ForgetHeld() { held.clear(); }
    [[nodiscard]] const std::deque<std::int32_t>& HeldPages() const { return held; }

  private:
    struct S_Ahead {
        std::int32_t page = 0;
        double scale = 0;
        Platform::Gfx::DeviceContext pixels;
    };
    std::optional<S_Ahead> ahead;
    std::deque<std::int32_t> held;
};

} // namespace Vantrel::QST
