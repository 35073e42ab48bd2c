#pragma once

#include "writers/document/S_LayoutWriterRequest.h"

#include <cstdint>
#include <memory>

namespace Vantrel::QST {

class IConversionSource;

// Turns pages of an open document into one RTF document that keeps their layout, in the Word
// Standard method: every page is drawn for conversion, analysed (AnalysePage, BuildFlowLayout)
// and written as a section of its own size, its text blocks as running paragraphs (column
// zones and positioned frames are written as running text until their emitters exist). The
// whole run happens in the constructor; Result() then tells how it ended. A failure of any
// kind (an unreadable page, a full disk, memory) ends this conversion with its message: the
// process goes on, no partial output is left and an existing target is replaced only by a
// complete file. Documents of `limits.largeDocumentPages` pages and more keep only one page's
// text in memory. The source is borrowed for the run; progress goes to
// the request's sink, and the request's cancel poll is asked once per page. One thread.
class C_LayoutDocumentWriter {
  public:
    C_LayoutDocumentWriter(IConversionSource& source, const S_LayoutWriterRequest& request);
    ~C_LayoutDocumentWriter();
    C_LayoutDocumentWriter(const C_LayoutDocumentWriter&) = delete;
    C_LayoutDocumentWriter& operator=(const C_LayoutDocumentWriter&) = delete;

    [[nodiscard]] const S_LayoutWriterResult& Result() const { return result; }

  private:
    class C_Run;

    S_LayoutWriterResult result;
};

} // namespace Vantrel::QST
