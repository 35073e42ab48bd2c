#pragma once

#include "convert/model/PageGeometry.h"
#include "writers/document/S_LayoutWriterRequest.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class IConversionSource;
class S_FixedPosSize_PageContent;

// The steps every output of the layout writer shares: how a page is made ready (drawn for
// conversion, every item selected, analysed), and the text a failure reports. One thread.

struct S_PreparedPage {
    S_FixedPosSize_PageContent* content = nullptr; // null: the page has no readable content
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject = nullptr;
    S_PageExtent extent;
};

// Whether the drawing records the page's strokes and fills (g_bRecordVectorPaths) for the
// output's drawing shapes or page pictures.
enum class VectorPaths { Skipped, Recorded };

// Draws the page for conversion (recording its vector paths as asked), selects all its items
// and analyses it (AnalysePage). The source's exceptions pass through.
[[nodiscard]] S_PreparedPage
PreparePageForWriting(IConversionSource& source, std::int32_t pageNumber, VectorPaths paths);

// The run's position for a failure message: 0 before the pages, the page number while a page is
// written, kLayoutRunAfterPages plus the last page after them.
inline constexpr std::int32_t kLayoutRunAfterPages = 1000000;

// "Conversion error before processing pages.", "... at page N", "... after processing pages."
// with the cause after a colon when there is one.
[[nodiscard]] std::string LayoutRunFailureText(std::int32_t stage, const std::string& cause);

// Makes a writer's run (`makeRun` returns it) and executes it (`execute(run)`); the run tells
// where it stands through Stage(). Any exception ends the run as a failure: the result is
// emptied and its message names the stage and the cause, so nothing half-done is reported.
template <typename MakeRun, typename Execute>
void ExecuteLayoutRun(S_LayoutWriterResult& result, MakeRun makeRun, Execute execute) {
    std::int32_t stage = 0;
    try {
        auto run = makeRun();
        try {
            execute(run);
        } catch (...) {
            stage = run.Stage();
            throw;
        }
    } catch (const std::exception& e) {
        result = S_LayoutWriterResult{};
        result.message = LayoutRunFailureText(stage, e.what());
    } catch (...) {
        result = S_LayoutWriterResult{};
        result.message = LayoutRunFailureText(stage, "");
    }
}

} // namespace Vantrel::QST
