#pragma once

namespace Vantrel::QST {

// What the stream filter chain remembers about one open document. Owned by the document (its
// resolver hands it to every decode) so that two documents never share it; one thread, like
// the document it belongs to.
struct S_PDF_DecodeContext {
    // Set once the unknown-filter message has been shown for this document: a file with an
    // unsupported filter on every image would otherwise ask for one message box per image.
    bool unknownFilterReported = false;

    // Streams whose data were damaged and decoded only in part; the document may turn this into
    // a warning.
    int damagedStreamCount = 0;
};

} // namespace Vantrel::QST
