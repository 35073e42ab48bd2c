#pragma once

#include "writers/sheet/S_OdpWriterRequest.h"

namespace Vantrel::QST {

class IConversionSource;

// Writes pages of a document as an OpenDocument presentation: one slide per page, the slide
// as large as the largest page; the page drawn without its text as the slide's background
// picture (at the page's own size from the top left corner), every picture of the page as a
// picture frame where it stood, and its text as positioned text frames fitted to their widths
// on the page (C_OdpTextFrames, C_OdpTextStyles). The package holds "mimetype" first and
// stored, the styles and content parts, the pictures and a manifest listing exactly those;
// it replaces the target only when complete, so a failure leaves the user's file as it was.
// A picture that cannot be made leaves no frame and no part; a background that cannot be made
// leaves the slide without one and a warning; text in a font that cannot be measured keeps
// its page widths and a warning. The run happens in the constructor. The reader's exceptions
// pass through. One thread.
class C_OdpWriter {
  public:
    C_OdpWriter(IConversionSource& source, const S_OdpWriterRequest& request);

    [[nodiscard]] const S_OdpWriterResult& Result() const { return result; }

  private:
    class C_Run;

    S_OdpWriterResult result;
};

} // namespace Vantrel::QST
