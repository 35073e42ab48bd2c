#pragma once

#include "writers/document/S_LayoutWriterRequest.h"

namespace Vantrel::QST {

class IConversionSource;

// The Word Text method: the selected pages' text as one flowing RTF document that does not
// keep the page layout. Every page is drawn for conversion and analysed into its reading grid
// (AnalysePage, BuildReadingGrid); running text becomes paragraphs, text in columns paragraphs
// joined from its lines, and grid blocks RTF tables (C_RtfTextBlocks). No pictures, frames,
// sections or page breaks are written; the pages follow one another, each naming its paper
// size. A number that ends a page (its page number) is kept like any other text.
//
// The whole run happens in the constructor; Result() tells how it ended. Only the request's
// output path, rtfOnly/useTempRtf (the Word step, RunWordStep), pages, progress, cancel poll,
// limits.largeDocumentPages/bodyMemoryBytes and office settings are read. A failure ends the
// conversion with its message: the process goes on, no partial output is left and an existing
// target is replaced only by a complete file (a failing Word step keeps the RTF, see
// RunWordStep). The source is borrowed for the run. One thread.
class C_RtfTextWriter {
  public:
    C_RtfTextWriter(IConversionSource& source, const S_LayoutWriterRequest& request);

    [[nodiscard]] const S_LayoutWriterResult& Result() const { return result; }

  private:
    S_LayoutWriterResult result;
};

} // namespace Vantrel::QST
