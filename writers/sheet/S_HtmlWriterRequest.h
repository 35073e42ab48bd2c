#pragma once

#include "writers/sheet/HtmlVectorScript.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class IProgressSink;

// Bounds of an HTML writer run that do not come from the document.
struct S_HtmlWriterLimits {
    // The page picture's longer side in pixels: enough to read a page's graphics on screen
    // at its shown size, a tenth of a megabyte or so as a JPEG.
    int pictureLongSide = 1000;
    // The body text; beyond it the remaining pages are left out with a warning. A page of
    // text is tens of kilobytes, so this holds thousands of pages.
    std::size_t maxBodyBytes = 256U * 1024U * 1024U;
};

// The page's vector drawing as records, read after its picture was drawn with path recording
// on; the records are then taken from the page (its list emptied).
using HtmlPathReader =
    std::function<std::vector<S_HtmlPathRecord>(C_Minimal_4_Conversion_PageTreeNode_or_Page&)>;

// What one run of the HTML writer is to do. A plain value.
struct S_HtmlWriterRequest {
    std::filesystem::path outputPath;
    // Pages to write, ascending, from 1; empty writes every page in order.
    std::vector<std::int32_t> pages;
    // Borrowed for the run; null shows nothing.
    IProgressSink* progress = nullptr;
    // The drawing library copied beside the output when a page has vector shapes; nullopt
    // takes "qv_jsgraphics.js" beside the program.
    std::optional<std::filesystem::path> libraryFile;
    // Whether each page gets its picture (drawn without its text) as background.
    bool pagePictures = true;
    // Where a page's vector shapes come from when the option bLinesToRTF is on; while null,
    // shapes stay in the page picture and no script is written.
    HtmlPathReader pathReader;
    S_HtmlWriterLimits limits;
};

// How a run ended. A failure leaves the user's existing file as it was.
struct S_HtmlWriterResult {
    bool written = false;
    std::string message;               // why the file was not written, empty on success
    std::vector<std::string> warnings; // missing library, pages left out, pictures not made
    std::int32_t pagesWritten = 0;
    std::int32_t picturesWritten = 0;
    bool scriptWritten = false;
};

} // namespace Vantrel::QST
