#pragma once

#include "writers/document/S_LayoutWriterRequest.h"

namespace Vantrel::QST {

class IConversionSource;

// The OpenDocument text output of the layout writer (request.odtOutput): every page on its own
// page layout of the page's size, its text in reading order (BuildFlowLayout) as one paragraph
// per flow block, each font run of the block in a text style of its own. Column zones and
// positioned frames are written as running paragraphs like every other block. The package is
// written through a temporary file, so a failure leaves no partial output and the user's file
// as it was. One thread; nothing throws.
[[nodiscard]] S_LayoutWriterResult WriteOdtDocument(IConversionSource& source,
                                                    const S_LayoutWriterRequest& request) noexcept;

} // namespace Vantrel::QST
