#include "tools/qst-probe/ProbeWordWriter.h"

#include "platform/office/WordDocument.h"
#include "writers/document/C_LayoutDocumentWriter.h"
#include "writers/document/C_RtfTextWriter.h"

namespace Vantrel::Probe {

QST::S_LayoutWriterResult
RunWordWriter(QST::IConversionSource& source, QST::S_LayoutWriterRequest request, bool textMethod) {
    const bool word = Platform::Office::WordFormatForTarget(request.outputPath).has_value();
    request.rtfOnly = !word;
    request.useTempRtf = word;
    request.office = Platform::Office::OfficeSettingsFromEnvironment();
    if (textMethod) {
        return QST::C_RtfTextWriter(source, request).Result();
    }
    return QST::C_LayoutDocumentWriter(source, request).Result();
}

} // namespace Vantrel::Probe
