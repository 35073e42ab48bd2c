/*
 * Stands in for a page's links: a test fills it through Add, and code under test reads it back by
 * index through the PageAnnotations interface. Indexes count from 0 up to LinkCount() - 1, and
 * both getters check them through Valid.
 */
#pragma once

#include "convert/model/PageAnnotations.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace Vantrel::Testing {

// A page's link annotations for tests: rectangles in points (default user space, y up) with
// their targets, in the order added.
class FakePageAnnotations final : public QST::PageAnnotations {
  public:
    void Add(float x1, float y1, float x2, float y2, std::u16string uri) {
        links.push_back({{x1, y1, x2, y2}, std::move(uri)});
    }

    std::int32_t LinkCount() const override { return static_cast<std::int32_t>(links.size()); }
    std::u16string GetLinkURI(std::int32_t index) const override {
        return Valid(index) ? links[static_cast<std::size_t>(index)].uri : std::u16string{};
    }
    void
    GetLinkRect(std::int32_t index, float& x1, float& y1, float& x2, float& y2) const override {
        // An index out of range gives four zeros, so the outputs are written on every call.
        const std::array<float, 4> rect =
            Valid(index) ? links[static_cast<std::size_t>(index)].rect : std::array<float, 4>{};
        x1 = rect[0];
        y1 = rect[1];
        x2 = rect[2];
        y2 = rect[3];
    }

  private:
    struct Link {
        std::array<float, 4> rect;
        std::u16string uri;
    };
    bool Valid(std::int32_t index) const {
        // With two links, 0 and 1 pass while -1 and 2 fail.
        return index >= 0 && static_cast<std::size_t>(index) < links.size();
    }
    std::vector<Link> links;
};

} // namespace Vantrel::Testing
