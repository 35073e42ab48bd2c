#pragma once

#include "platform/office/OfficeDrawingModel.h"

#include <cstdint>
#include <deque>

namespace Vantrel::Platform::Office {

// The publishing application with one new publication, as the layout writer drives it: the
// publication starts with one page, pages are added after the last one, each fetched by number,
// and the page set-up (height, width) applies to the current page, so that every page keeps its
// own size. Written as an OpenDocument drawing (WritePublicationOdg), each page with its own
// page layout. Bounds as S_OfficeModelLimits. One thread; nothing throws but std::bad_alloc.
class C_PublicationModel {
  public:
    explicit C_PublicationModel(const S_OfficeModelLimits& limits = {});

    // `count` pages after page `after` (pages method "Add"); only the end is taken. False when
    // refused or when the publication would pass its most pages.
    [[nodiscard]] bool AddPages(std::int32_t count, std::int32_t after);
    // Page `index` (from 1), null when there is none.
    [[nodiscard]] C_OfficePage* Item(std::int32_t index);
    // The page set-up of the current page (the last one fetched by Item).
    void SetPageHeight(std::int32_t points);
    void SetPageWidth(std::int32_t points);

    [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(pages.size()); }
    [[nodiscard]] const C_OfficePage& PageAt(std::size_t i) const { return pages.at(i); }

    // The publication's window shown to the user.
    bool visible = false;

  private:
    S_OfficeModelLimits limits;
    C_OfficeTextCounter counter;
    std::deque<C_OfficePage> pages;
    C_OfficePage* current = nullptr;
};

} // namespace Vantrel::Platform::Office
