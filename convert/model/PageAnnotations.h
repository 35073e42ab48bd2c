#pragma once

#include <cstdint>
#include <string>

namespace Vantrel::QST {

// The link annotations of a page as the glyph sink reads them: the links that carry a web
// address, numbered 0 to LinkCount() - 1, each with its rectangle in the page's default user
// space (points, y up) and its target. The document source provides them with the page object;
// the page borrows them. Immutable while a page is built; one thread.
class PageAnnotations {
  public:
    PageAnnotations() = default;
    virtual ~PageAnnotations() = default;
    PageAnnotations(const PageAnnotations&) = delete;
    PageAnnotations& operator=(const PageAnnotations&) = delete;

    [[nodiscard]] virtual std::int32_t LinkCount() const = 0;
    // The target of link `index`; empty when there is no such link.
    [[nodiscard]] virtual std::u16string GetLinkURI(std::int32_t index) const = 0;
    // The rectangle of link `index` (points, default user space); all 0 when there is none.
    virtual void
    GetLinkRect(std::int32_t index, float& x1, float& y1, float& x2, float& y2) const = 0;
};

} // namespace Vantrel::QST
