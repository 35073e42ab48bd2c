#pragma once

#include "platform/gfx/testing/DeviceImage.h"
#include "sources/document/C_Document.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdftoppmPage.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

// Test support: one page of a file drawn by pdftoppm and through the engine's document object,
// to compare.
namespace Vantrel::Testing {

struct PageImages {
    RgbaImage ours;
    RgbaImage peer;
};

// The top-left width x height pixels of an image at least that large.
[[nodiscard]] inline RgbaImage CroppedTo(const RgbaImage& image, int width, int height) {
    RgbaImage out{width, height, {}};
    out.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * image.width * 4;
        out.rgba.insert(out.rgba.end(), row, row + static_cast<std::ptrdiff_t>(width) * 4);
    }
    return out;
}

// Page `pageNumber` of `file` at `dpi`, drawn both ways. A page box of fractional points is
// a pixel larger in pdftoppm's rounding than in ours: both are then cut to the pixels they
// share. nullopt when pdftoppm fails on the file or the sizes differ by more than a pixel
// (then there is nothing to compare); a file that does not open here is a test failure.
[[nodiscard]] inline std::optional<PageImages>
DrawBothWays(const std::filesystem::path& file, int pageNumber, int dpi) {
    auto peer = PdftoppmPage(file, pageNumber, dpi);
    if (!peer) {
        return std::nullopt;
    }
    std::unique_ptr<QST::C_Document> document;
    try {
        document = QST::C_Document::Open(file);
    } catch (const std::runtime_error& e) {
        ADD_FAILURE() << file << " does not open: " << e.what();
        return std::nullopt;
    }
    const auto dc = document->DrawPage(pageNumber, dpi / QST::kPointsPerInch);
    if (!dc) {
        ADD_FAILURE() << file << " page " << pageNumber << " was not drawn";
        return std::nullopt;
    }
    const int width = std::min(peer->width, dc->Width());
    const int height = std::min(peer->height, dc->Height());
    if (std::max(peer->width, dc->Width()) - width > 1 ||
        std::max(peer->height, dc->Height()) - height > 1) {
        return std::nullopt;
    }
    return PageImages{CroppedTo(DeviceImage(*dc), width, height), CroppedTo(*peer, width, height)};
}

} // namespace Vantrel::Testing
