#pragma once

#include "platform/zip/OdfPackageWriter.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_OdtRunFormatter.h"
#include "writers/document/S_LayoutWriterRequest.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace Vantrel::QST {

class IFontTable;

// The OpenDocument text output of a layout-writer run (request.odtOutput): the document being
// built, the run formatter that writes its text, and the package that receives the pictures as
// the pages make them. The package is written through a temporary file beside the target, so
// a failure leaves no partial output and the user's file as it was. Every page has its own
// page layout of the page's size; the emitters write its text (running text as paragraphs,
// column zones as sections with their columns, headings and isolated lines at their height,
// lines at the page's foot and every paragraph of the Frames method as text frames at their
// place). The font table is borrowed. One thread; throws what C_OdtDocument throws.
class C_OdtRunOutput {
  public:
    C_OdtRunOutput(const IFontTable& fonts, const std::filesystem::path& target);

    // Page n of that size (points) with the margins left, right, top, bottom (points).
    void StartPage(std::int32_t pageNumber,
                   double widthPt,
                   double heightPt,
                   const std::array<double, 4>& margins);
    void EndPage() { document.EndOdtPage(); }

    // Assembles the package and writes it to the request's target; a failure becomes the
    // result's message (message 65 with the cause), else the result is marked finished
    // (cancelled when the user stopped the run).
    void Finish(const S_LayoutWriterRequest& request, bool cancelled, S_LayoutWriterResult& result);

    C_OdtDocument document;
    C_OdtRunFormatter runs;
    Platform::Zip::OdfPackageWriter package;
};

} // namespace Vantrel::QST
