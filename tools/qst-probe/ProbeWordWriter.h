#pragma once

#include "writers/document/S_LayoutWriterRequest.h"

namespace Vantrel::QST {
class IConversionSource;
}

namespace Vantrel::Probe {

// RunWordWriter with the office settings from the environment (QST_SOFFICE, QST_OFFICE_SHOW,
// QST_OFFICE_TIMEOUT).
[[nodiscard]] QST::S_LayoutWriterResult
RunWordWriter(QST::IConversionSource& source, QST::S_LayoutWriterRequest request, bool textMethod);

} // namespace Vantrel::Probe
