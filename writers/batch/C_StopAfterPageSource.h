#pragma once

#include "convert/model/DeviceContext.h"
#include "convert/model/IConversionSource.h"

#include <functional>
#include <set>

namespace Vantrel::QST {

// A source that ends a conversion after the page in hand: once `stopped` says so, pages not
// drawn yet are no longer drawn for conversion (a writer without a cancel test of its own
// then skips them and finishes its file with the pages done). Pages already drawn stay
// readable. Counts the pages drawn. Borrows the source under it. One thread.
class C_StopAfterPageSource final : public IConversionSource {
  public:
    C_StopAfterPageSource(IConversionSource& inner, std::function<bool()> stopped)
        : inner(inner), stopped(std::move(stopped)) {}

    C_FixedPosSize_Document& Document() override { return inner.Document(); }
    S_FixedPosSize_PageContent* DrawPageForConversion(std::int32_t pageNumber) override;
    void ReleasePage(std::int32_t pageNumber) override { inner.ReleasePage(pageNumber); }
    std::unique_ptr<DeviceContext> RenderPage(std::int32_t pageNumber, double dpi) override {
        return inner.RenderPage(pageNumber, dpi);
    }
    std::unique_ptr<DeviceContext> RenderPageWithoutText(std::int32_t pageNumber,
                                                         double dpi) override {
        return inner.RenderPageWithoutText(pageNumber, dpi);
    }
    std::unique_ptr<DeviceContext> RenderPageWithoutTextOrPictures(std::int32_t pageNumber,
                                                                   double dpi) override {
        return inner.RenderPageWithoutTextOrPictures(pageNumber, dpi);
    }

    // How many pages were drawn, and the highest of them.
    [[nodiscard]] std::int32_t PagesDrawn() const {
        return static_cast<std::int32_t>(drawn.size());
    }
    [[nodiscard]] std::int32_t LastPageDrawn() const { return drawn.empty() ? 0 : *drawn.rbegin(); }
    // Whether a page was refused after the stop.
    [[nodiscard]] bool Refused() const { return refused; }

  private:
    IConversionSource& inner;
    std::function<bool()> stopped;
    std::set<std::int32_t> drawn;
    bool refused = false;
};

} // namespace Vantrel::QST
