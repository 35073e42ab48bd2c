#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vantrel::Platform::Fonts {
class FontCatalog;
}

namespace Vantrel::QST {

class IProgressSink;

// Bounds of a presentation writer run that do not come from the document.
struct S_OdpWriterLimits {
    // A background picture's longer side in pixels: enough to read a page's graphics on a
    // screen-sized slide, a few hundred kilobytes as a JPEG.
    std::int32_t backgroundLongSide = 1000;
    // The content part's slide text; beyond it the remaining pages are left out with a
    // warning. A page of frames is tens of kilobytes, so this holds thousands of pages.
    std::size_t maxBodyBytes = 256U * 1024U * 1024U;
};

// What one run of the presentation writer is to do. A plain value.
struct S_OdpWriterRequest {
    std::filesystem::path outputPath;
    // Pages to write, ascending, from 1; empty writes every page in order.
    std::vector<std::int32_t> pages;
    // Borrowed for the run; null shows nothing.
    IProgressSink* progress = nullptr;
    // The installed fonts text is measured in; null takes fontconfig's. Borrowed.
    const Platform::Fonts::FontCatalog* fontCatalog = nullptr;
    S_OdpWriterLimits limits;
};

// How a run ended. A failure leaves the user's existing file as it was.
struct S_OdpWriterResult {
    bool written = false;
    std::string message;               // why the file was not written, empty on success
    std::vector<std::string> warnings; // pages left out, pictures not made, fonts not measured
    std::int32_t slidesWritten = 0;
    std::int32_t backgroundsWritten = 0;
    std::int32_t picturesWritten = 0;
    std::int32_t textFramesWritten = 0;
};

} // namespace Vantrel::QST
