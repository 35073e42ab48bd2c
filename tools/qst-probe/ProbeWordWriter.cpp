/*
 * Overwrites the office settings in its own copy of the request, leaving the caller's unchanged,
 * before the engine's writer runs.
 */
#include "tools/qst-probe/ProbeWordWriter.h"

#include "writers/document/RunWordWriter.h"

namespace Vantrel::Probe {

QST::S_LayoutWriterResult
RunWordWriter(QST::IConversionSource& source, QST::S_LayoutWriterRequest request, bool textMethod) {
    request.office = Platform::Office::OfficeSettingsFromEnvironment();
    return QST::RunWordWriter(source, request, textMethod);
}

} // namespace Vantrel::Probe
