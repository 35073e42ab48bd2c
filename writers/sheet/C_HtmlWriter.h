#pragma once

#include "writers/sheet/S_HtmlWriterRequest.h"

namespace Vantrel::QST {

class IConversionSource;

// Writes pages of a document as one HTML file in UTF-8: every page a framed box of its size
// (points as CSS pixels), stacked with a 10-pixel gap and centred; in each box the page's
// picture drawn without its text (a JPEG in the companion folder "<stem>_files"), the page's
// vector shapes as drawing-library calls when a path reader is given, with the option "images to
// background" off each picture item as a file of its own at its place (and not in the page
// picture, when the source can leave it out), and every text item of
// the page's reading grid as an absolutely placed block styled by a CSS class per font, with
// its web addresses as links. Everything from the document is escaped (HtmlText.h). An image
// tag is written only for a picture file that was written; a page whose picture cannot be made
// keeps its text and gets a warning. The run happens in the constructor; the file is replaced
// only by a complete one. The reader's exceptions pass through. One thread.
class C_HtmlWriter {
  public:
    C_HtmlWriter(IConversionSource& source, const S_HtmlWriterRequest& request);

    [[nodiscard]] const S_HtmlWriterResult& Result() const { return result; }

  private:
    class C_Run;

    S_HtmlWriterResult result;
};

} // namespace Vantrel::QST
