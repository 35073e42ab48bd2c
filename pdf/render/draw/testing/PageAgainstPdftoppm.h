#pragma once

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/draw/RenderPdfPage.h"
#include "platform/gfx/testing/DeviceImage.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdftoppmPage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

// Test support: one page of a file drawn by pdftoppm and by C_PDF_Draw, to compare.
namespace Vantrel::Testing {

struct PageImages {
    RgbaImage ours;
    RgbaImage peer;
};

// Page `pageNumber` of `file` at `dpi`, drawn both ways. nullopt when pdftoppm fails on the
// file, or rounds the page box to another size than ours (then there is nothing to compare);
// a file that does not open here is a test failure.
[[nodiscard]] inline std::optional<PageImages>
DrawBothWays(const std::filesystem::path& file, int pageNumber, int dpi) {
    auto peer = PdftoppmPage(file, pageNumber, dpi);
    if (!peer) {
        return std::nullopt;
    }
    QST::C_PDF_Document document(QST::C_PDF_Global_Resources::Factory());
    if (!document.Open(file, u"", 1)) {
        ADD_FAILURE() << file << " does not open";
        return std::nullopt;
    }
    QST::C_PDF_Creator creator(document);
    QST::C_PDF_Draw draw(document, creator, nullptr);
    const auto dc = QST::RenderPdfPage(draw, pageNumber, dpi);
    if (peer->width != dc->Width() || peer->height != dc->Height()) {
        return std::nullopt;
    }
    return PageImages{DeviceImage(*dc), std::move(*peer)};
}

} // namespace Vantrel::Testing
