#pragma once

#include "writers/document/S_LayoutWriterRequest.h"

#include <cstdint>
#include <memory>

namespace Vantrel::QST {

class IConversionSource;

// Turns pages of an open document into one RTF document (or, with request.odtOutput, one
// OpenDocument text; with a DXF kind, DXF drawings) that keeps their layout, in the Word
// Standard or Frames method: every page is drawn for conversion, analysed (AnalysePage,
// BuildFlowLayout) and written as a section (an ODT page layout) of its own size: running
// text as paragraphs, column zones as sections with columns, headings and isolated lines by
// the frames emitter, header and footer bands (Standard method, RTF) and turned text as
// shapes; in the Frames method every paragraph and line is a frame positioned on the page. The
// page's pictures and vector drawings go behind the text, anchored to the page where they
// stand: per page either each picture from its own image and each path as a drawing shape (in
// ODT, the drawings cut out of the page drawn on pixels), or (a page of very many drawings, a
// turned picture, a pattern fill, an OCR page) the pictures' and drawings' regions cut out of
// the page drawn on pixels; rules under text become underlines (RTF). The whole run happens in
// the constructor; Result() then tells how it ended. A failure of any kind (an unreadable page,
// a full disk, memory) ends this conversion with its message: the process goes on, no partial
// output is left and an existing target is replaced only by a complete file. RTF documents of
// `limits.largeDocumentPages` pages and more keep only one page's text in memory. The source
// is borrowed for the run; progress goes to the request's sink, and the request's cancel poll
// is asked once per page. One thread.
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
