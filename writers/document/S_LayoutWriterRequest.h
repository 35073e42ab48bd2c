#pragma once

#include "platform/office/OfficeDrawingModel.h"
#include "platform/office/S_OfficeSettings.h"
#include "writers/document/S_DxfOptions.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vantrel::Platform::Fonts {
class FontCatalog;
}

namespace Vantrel::QST {

class IProgressSink;

// Bounds of a layout writer run that do not come from the document. Each default says where
// its number came from; tests lower them to reach the other side cheaply.
struct S_LayoutWriterLimits {
    // From this many pages on, each page's RTF goes to a temporary file as soon as the page is
    // written, so a long document never holds more than one page's text in memory.
    std::int32_t largeDocumentPages = 501;
    // A shorter document's RTF moves to that temporary file too once its text in memory reaches
    // this many bytes (checked after each page), so the text held stays near this size whatever
    // the pages hold; 256 KiB is some twenty pages of two-column prose, enough that a short
    // document is written without a temporary file.
    std::size_t bodyMemoryBytes = 256 * 1024;
    // Consecutive items whose boxes hold each other's centres; from this many on, a page is
    // taken as overprinted garbage and its text is left out (with a warning naming the page).
    std::int32_t overlapPairs = 201;
    // The bounds of a presentation or publication (PowerPoint and Publisher runs).
    Platform::Office::S_OfficeModelLimits office;
};

// What one run of the layout writer is to do: the output and its kind, the pages, and where
// progress goes and cancellation comes from. The output kinds other than RTF in the Standard
// and Frames methods are refused with a "not available" failure until their writers exist. A
// plain value.
struct S_LayoutWriterRequest {
    std::filesystem::path outputPath;
    bool rtfOnly = true;     // false: the Word application saves DOC/DOCX from the RTF
    bool useTempRtf = false; // the RTF goes to a private temporary file (the Word route)
    bool framesMode = false; // the Frames method
    std::int32_t dxfKind = 0;
    std::int32_t publisherMode = 0;
    std::int32_t powerPointMode = 0;
    bool odtOutput = false;
    S_DxfOptions dxfOptions; // with dxfKind 1 to 4
    // Pages to write, ascending, from 1; empty writes every page in order.
    std::vector<std::int32_t> pages;
    // Borrowed for the run; null shows nothing.
    IProgressSink* progress = nullptr;
    // Polled once per page after the page is written; true ends the run there (Esc).
    std::function<bool()> cancelRequested;
    S_LayoutWriterLimits limits;
    // The installed fonts that measuring uses; null takes the system's (fontconfig).
    const Platform::Fonts::FontCatalog* fontCatalog = nullptr;
    // How the Word step reaches LibreOffice and whether it shows the result.
    Platform::Office::S_OfficeSettings office;
};

// How a run ended. A failure leaves no partial output and the user's existing file as it was.
struct S_LayoutWriterResult {
    enum class Status { Succeeded, Failed, Cancelled };
    Status status = Status::Failed;
    std::string message;               // the failure, empty on success
    std::vector<std::string> warnings; // pages whose text was left out, and such
    // The RTF written (the temporary one with useTempRtf); after a Word step that saved the
    // document empty (the temporary RTF is gone), after one that failed where the RTF was kept.
    std::filesystem::path rtfPath;
    std::string wordVersion; // the version of the LibreOffice that the Word step used
    std::int32_t pagesWritten = 0;

    [[nodiscard]] bool Succeeded() const { return status != Status::Failed; }
};

} // namespace Vantrel::QST
