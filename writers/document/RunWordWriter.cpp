/*
 * Derives both RTF flags from the output name alone, overwriting whatever the caller set in them,
 * and then runs either the Text method's writer or the layout writer on the changed copy of the
 * request.
 */
#include "writers/document/RunWordWriter.h"

#include "platform/office/WordDocument.h"
#include "writers/document/C_LayoutDocumentWriter.h"
#include "writers/document/C_RtfTextWriter.h"

namespace Vantrel::QST {

S_LayoutWriterResult
RunWordWriter(IConversionSource& source, S_LayoutWriterRequest request, bool textMethod) {
    const bool word = Platform::Office::WordFormatForTarget(request.outputPath).has_value();
    request.rtfOnly = !word;
    request.useTempRtf = word;
    if (textMethod) {
        return C_RtfTextWriter(source, request).Result();
    }
    return C_LayoutDocumentWriter(source, request).Result();
}

} // namespace Vantrel::QST
